#pragma once
// The settings screen, reached from the pause menu: sound, music and vibration, each a button that
// turns its setting on or off at once (framework::app::PlayerSettings keeps it in the
// preferences), its label reading "Sound: On" or "Sound: Off"; the back button hides the screen.

#include <array>

#include "framework/app/PlayerSettings.h"
#include "framework/menus/MenuManager.h"
#include "platform/base/Signal.h"
#include "platform/core/Ref.h"

namespace framework::menus {
class MenuButton;
}
namespace platform {
class Text;
}

namespace game::presentation::Menus {

class MenuSettings : public framework::menus::Menu {
public:
  using Setting = framework::app::PlayerSettings::Setting;
  static MenuSettings* Instance() { return framework::menus::MenuInstance<MenuSettings>(m_instance); }

  // Designer-set, in the order sound, music, vibration.
  std::array<platform::Ref<framework::menus::MenuButton>, 3> _toggleButtons;
  std::array<platform::Ref<platform::Text>, 3> _toggleLabels;
  platform::Ref<framework::menus::MenuButton> _backButton;

  void Toggle(Setting setting);
  // "Sound: On", "Music: Off", ...
  static std::string LabelOf(Setting setting);

protected:
  void OnShowStart() override;
  void OnShowEnd() override;
  void OnHideStart() override;
  void OnCreate() override;
  void OnMenuDestroy() override;

private:
  void RefreshLabels();
  void Unsubscribe();

  static inline platform::Ref<MenuSettings> m_instance;
  std::array<platform::ScopedConnection, 4> _listeners;
};

}  // namespace game::presentation::Menus

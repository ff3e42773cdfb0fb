#pragma once
// The victory screen: its button starts the level reload chain. It does not hide itself: the
// reload's screen transition hides every menu once it has covered the screen.

#include "framework/menus/MenuManager.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
}

namespace game::presentation::Menus {

class MenuVictory : public framework::menus::Menu {
public:
  static MenuVictory* Instance() { return framework::menus::MenuInstance<MenuVictory>(m_instance); }

  platform::Ref<platform::Button> _button;

  void End();
  void Restart();

protected:
  void OnShowStart() override;
  void OnShowEnd() override;

private:
  static inline platform::Ref<MenuVictory> m_instance;
};

}  // namespace game::presentation::Menus

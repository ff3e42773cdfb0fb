#pragma once
// Shown while a level is played: its reload button reloads the current level (a forced reload
// chain), then the screen hides itself.

#include "framework/menus/MenuManager.h"
#include "platform/base/Signal.h"
#include "platform/core/Ref.h"

namespace framework::menus {
class MenuButton;
}

namespace game::presentation::Menus {

class TestMenu : public framework::menus::Menu {
public:
  static TestMenu* Instance() { return framework::menus::MenuInstance<TestMenu>(m_instance); }

  platform::Ref<framework::menus::MenuButton> _reloadButton;

protected:
  void OnShowEnd() override;
  void OnHideStart() override;
  void OnCreate() override;
  void OnMenuDestroy() override;

private:
  void OnReload();
  void Unsubscribe();

  static inline platform::Ref<TestMenu> m_instance;
  platform::ScopedConnection _listener;
};

}  // namespace game::presentation::Menus

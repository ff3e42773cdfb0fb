/*
 * Declares a menu that keeps one button and a shared reference to itself, which OnCreate sets and
 * Instance reads.
 */
#pragma once
// The level-start screen: its button hides it.

#include "framework/menus/MenuManager.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
}

namespace game::presentation::Menus {

class MenuStart : public framework::menus::Menu {
public:
  static MenuStart* Instance() { return framework::menus::MenuInstance<MenuStart>(m_instance); }

  // May be unset; the screen then has no click to close it.
  platform::Ref<platform::Button> _button;

  void End();

protected:
  void OnShowStart() override;
  void OnShowEnd() override;
  void OnCreate() override;

private:
  static inline platform::Ref<MenuStart> m_instance;
};

}  // namespace game::presentation::Menus

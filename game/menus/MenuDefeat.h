#pragma once
// The defeat screen: its button starts the level reload chain, the same as the victory screen's.

#include "framework/menus/MenuManager.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
}

namespace game::presentation::Menus {

class MenuDefeat : public framework::menus::Menu {
public:
  static MenuDefeat* Instance() { return framework::menus::MenuInstance<MenuDefeat>(m_instance); }

  platform::Ref<platform::Button> _button;

  void End();
  void Reset();

protected:
  void OnShowEnd() override;
  void OnCreate() override;

private:
  static inline platform::Ref<MenuDefeat> m_instance;
};

}  // namespace game::presentation::Menus

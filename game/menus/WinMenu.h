#pragma once
// An empty win screen: only what every menu does.

#include "framework/menus/MenuManager.h"
#include "platform/core/Ref.h"

namespace game::presentation::Menus {

class WinMenu : public framework::menus::Menu {
public:
  static WinMenu* Instance() { return framework::menus::MenuInstance<WinMenu>(m_instance); }

protected:
  void OnCreate() override;

private:
  static inline platform::Ref<WinMenu> m_instance;
};

}  // namespace game::presentation::Menus

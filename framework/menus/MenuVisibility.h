#pragma once
// Marks a menu as following the menu manager's invisible mode.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace framework::menus {

class Menu;

class MenuVisibility : public platform::Component {
public:
  bool InInvisibleList = false;

  // The Menu on the same object, looked up on first use.
  framework::menus::Menu* Menu();

private:
  platform::Ref<framework::menus::Menu> _menu;
};

}  // namespace framework::menus

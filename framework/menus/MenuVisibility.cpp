/*
 * Caches the menu reference and repeats the component lookup whenever that reference is empty.
 */
#include "framework/menus/MenuVisibility.h"

#include "framework/menus/Menu.h"

namespace framework::menus {

Menu* MenuVisibility::Menu() {
  if (!_menu) _menu.Reset(GetComponent<framework::menus::Menu>());
  return _menu.Get();
}

}  // namespace framework::menus

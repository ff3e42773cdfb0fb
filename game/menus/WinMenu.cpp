/*
 * Records the created menu in the static reference that Instance() reads.
 */
#include "game/menus/WinMenu.h"

namespace game::presentation::Menus {

void WinMenu::OnCreate() { m_instance.Reset(this); }

}  // namespace game::presentation::Menus

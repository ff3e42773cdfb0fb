/*
 * Listens to the reload button from the end of showing to the start of hiding; a press starts the
 * forced level reload and hides the menu.
 */
#include "game/menus/TestMenu.h"

#include "framework/menus/MenuButton.h"
#include "game/flow/ReloadChains.h"

namespace game::presentation::Menus {

void TestMenu::OnCreate() { m_instance.Reset(this); }

void TestMenu::OnShowEnd() {
  Menu::OnShowEnd();
  Unsubscribe();
  if (framework::menus::MenuButton* button = _reloadButton.Get())
    _listener = button->Clicked.AddListener([this] { OnReload(); });
}

void TestMenu::OnHideStart() {
  Menu::OnHideStart();
  // Dropped as hiding starts, so a press during it cannot reload again.
  Unsubscribe();
}

void TestMenu::OnMenuDestroy() { Unsubscribe(); }

void TestMenu::Unsubscribe() { _listener.Reset(); }

void TestMenu::OnReload() {
  flow::StartForcedLevelReload();
  Hide();
}

}  // namespace game::presentation::Menus

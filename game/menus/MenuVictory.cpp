#include "game/menus/MenuVictory.h"

#include "game/flow/ReloadChains.h"
#include "platform/ui/Button.h"

namespace game::presentation::Menus {

void MenuVictory::OnShowStart() {
  Menu::OnShowStart();
  if (platform::Button* button = _button.Get()) button->SetInteractable(true);
}

void MenuVictory::OnShowEnd() {
  Menu::OnShowEnd();
  if (platform::Button* button = _button.Get()) button->onClick.AddListener([this] { End(); });
}

void MenuVictory::End() {
  if (platform::Button* button = _button.Get()) button->onClick.RemoveAllListeners();
  Restart();
}

void MenuVictory::Restart() { flow::StartLevelReload(); }

}  // namespace game::presentation::Menus

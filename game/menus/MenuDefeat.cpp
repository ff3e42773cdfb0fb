/*
 * Listens to the defeat screen's button once showing has ended; a press plays a sound and starts
 * the level reload.
 */
#include "game/menus/MenuDefeat.h"

#include "game/core/ISoundService.h"
#include "game/flow/ReloadChains.h"
#include "platform/ui/Button.h"

namespace game::presentation::Menus {

void MenuDefeat::OnCreate() { m_instance.Reset(this); }

void MenuDefeat::OnShowEnd() {
  Menu::OnShowEnd();
  if (platform::Button* button = _button.Get()) button->onClick.AddListener([this] { End(); });
}

void MenuDefeat::End() {
  // Removed first, so a second press cannot start a second reload chain.
  if (platform::Button* button = _button.Get()) button->onClick.RemoveAllListeners();
  core::PlaySound("button");
  Reset();
}

void MenuDefeat::Reset() { flow::StartLevelReload(); }

}  // namespace game::presentation::Menus

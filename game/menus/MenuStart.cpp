/*
 * Makes the start button pressable as the screen begins to show, listens to it once showing ends,
 * and hides the screen on a press.
 */
#include "game/menus/MenuStart.h"

#include "game/core/ISoundService.h"
#include "platform/ui/Button.h"

namespace game::presentation::Menus {

void MenuStart::OnCreate() { m_instance.Reset(this); }

void MenuStart::OnShowStart() {
  Menu::OnShowStart();
  if (platform::Button* button = _button.Get()) button->SetInteractable(true);
}

void MenuStart::OnShowEnd() {
  Menu::OnShowEnd();
  if (platform::Button* button = _button.Get()) button->onClick.AddListener([this] { End(); });
}

void MenuStart::End() {
  // Each showing adds a listener, so one left behind would run End twice.
  if (platform::Button* button = _button.Get()) button->onClick.RemoveAllListeners();
  core::PlaySound("button");
  Hide();
}

}  // namespace game::presentation::Menus

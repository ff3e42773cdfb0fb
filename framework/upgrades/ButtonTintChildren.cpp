/*
 * Polls the button on each update and repaints the child graphics only when its interactable state
 * differs from the one last applied. UpdateChildren records that state itself, so a direct call
 * also counts as the latest tint and the next update does not repeat it.
 */
#include "framework/upgrades/ButtonTintChildren.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace framework::upgrades {

platform::Button* ButtonTintChildren::Button() {
  if (!_button) _button.Reset(GetComponent<platform::Button>());
  return _button.Get();
}

void ButtonTintChildren::OnUpdate() {
  platform::Button* button = Button();
  if (!button) return;
  // The optional is empty until the first tint, so the first update that finds a button tints even
  // if its state never changes.
  if (_wasButtonInteractable && *_wasButtonInteractable == button->Interactable()) return;
  UpdateChildren();
}

void ButtonTintChildren::UpdateChildren() {
  platform::Button* button = Button();
  if (!button) return;
  const bool interactable = button->Interactable();
  _wasButtonInteractable = interactable;
  const platform::Color source = interactable ? button->normalColor : button->disabledColor;
  std::vector<platform::Graphic*> graphics;
  sceneObject().GetComponentsInChildren(graphics, true);
  for (platform::Graphic* graphic : graphics) {
    if (&graphic->sceneObject() == &sceneObject()) continue;
    if (std::any_of(ignored.begin(), ignored.end(), [&](const auto& r) { return r.Get() == graphic; })) continue;
    if (alphaOnly) graphic->SetColorAlpha(source.a);
    else graphic->SetColor(source);
  }
}

}  // namespace framework::upgrades

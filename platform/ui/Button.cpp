#include "platform/ui/Button.h"

#include <span>

#include "platform/core/SceneObject.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiStamp.h"

namespace platform {

void Button::SetInteractable(bool interactable) {
  if (_interactable == interactable) return;
  _interactable = interactable;
  // Drops a press in progress, so the button does not return in its pressed tint when made
  // interactable again.
  if (!interactable) _pressed = false;
  ApplyTint();
}

bool Button::IsInteractable() const {
  if (!_interactable) return false;
  // What the groups allow changes only with their settings and with the parts and hierarchy of
  // its object and those above it (their enabling and destruction included), which are watched:
  // asked every frame, it is worked out again after one of those changed.
  GroupsAllow& memo = _groupsAllow;
  if (memo.valid && memo.elements == UiChanges::ElementCount() && memo.watch == SceneObject::WatchedChanges())
    return memo.allow;
  UiStamp::WatchUp(sceneObject());
  memo = {true, UiChanges::ElementCount(), SceneObject::WatchedChanges(), GroupsAllowNow()};
  return memo.allow;
}

bool Button::GroupsAllowNow() const {
  std::span<AlphaGroup* const> groups;
  if (!_groups.Read(&sceneObject(), -1, groups)) return AlphaGroup::AllowsInteraction(sceneObject());
  // As AllowsInteraction walks them.
  for (const AlphaGroup* g : groups) {
    if (!g->Enabled()) continue;
    if (!g->Interactable()) return false;
    if (g->IgnoreParentGroups()) break;
  }
  return true;
}

Graphic* Button::TargetGraphic() const { return _hasTarget ? _target.Get() : GetComponent<Graphic>(); }

void Button::SetTargetGraphic(Graphic* graphic) {
  _target.Reset(graphic);
  _hasTarget = graphic != nullptr;
  // Forgets the last state, since the new graphic has not received any tint from this button.
  _appliedState = 0;
  ApplyTint();
}

void Button::ApplyTint() {
  int state = !IsInteractable() ? 3 : (_pressed ? 2 : 1);
  if (state == _appliedState) return;
  Graphic* target = TargetGraphic();
  if (!target) return;
  // Recorded only once a target exists, so a button without a graphic tries again next frame.
  _appliedState = state;
  target->SetTint(state == 3 ? disabledColor : (state == 2 ? pressedColor : normalColor));
}

void Button::OnEnable() {
  _appliedState = 0;
  ApplyTint();
}

void Button::OnDisable() { _pressed = false; }

void Button::OnLateUpdate() { ApplyTint(); }

void Button::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  _pressed = true;
  ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&) {
  _pressed = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace platform

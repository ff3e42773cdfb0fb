/*
 * Turns one finger's press on a collision volume into pointer events for the components of the
 * object it hit. A frame runs either FollowPress, while a press is held, or TryPress, so a second
 * press cannot start before EndPress has cleared the first. TryPress stores the object, the
 * collider's id and the event; FollowPress updates that event, and Send hands it out.
 */
#include "platform/pointer/VolumePointer.h"

#include <limits>
#include <memory>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiEventSystem.h"

namespace platform {

VolumePointer& VolumePointer::Get() { return Engine::CurrentModule<VolumePointer>(); }

VolumePointer::VolumePointer() { _receivers.reserve(16); }

SceneObject* VolumePointer::PressedObject() const { return _pressing ? _pressed.Get() : nullptr; }

void VolumePointer::OnPointerPhase() {
  // Runs before TryPress, whose IsPointerOverUI test needs the UI to have had this frame's touch.
  UiEventSystem::Get().ProcessFrame();
  if (_pressing) FollowPress();
  else if (Input::GetMouseButtonDown(0)) TryPress();
}

bool VolumePointer::PressedObjectIsUsable() const {
  SceneObject* o = _pressed.Get();
  return o && !o->IsDestroyPending() && o->ActiveInHierarchy();
}

void VolumePointer::TryPress() {
  const int finger = Input::PrimaryFingerId();
  if (finger < 0 || UiEventSystem::IsPointerOverUI(finger)) return;
  Camera* camera = Camera::Main();
  if (!camera) return;
  const Vec2 position = Input::MousePosition();
  RaycastHit hit{};
  if (!Physics::Raycast(camera->ScreenPointToRay(position), hit, std::numeric_limits<float>::infinity(), ~0,
                        QueryTriggers::Ignore) ||
      !hit.collider)
    return;

  _pressed = &hit.collider->sceneObject();
  _pressedVolume = hit.collider->Id();
  _pressing = true;
  _event = PointerEvent{};
  _event.fingerId = finger;
  _event.position = position;
  _event.pressPosition = position;
  _event.worldPoint = hit.point;
  Send(&Lifecycle::PointerDown, _event);
}

void VolumePointer::FollowPress() {
  if (!PressedObjectIsUsable()) {
    EndPress();
    return;
  }
  const Touch* touch = Input::FindTouch(_event.fingerId);
  const bool released = !touch || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled;
  // A touch that has vanished counts as released at its last known position, so its delta is zero.
  const Vec2 position = touch ? touch->position : _event.position;
  _event.delta = position - _event.position;
  _event.position = position;
  // Once set, this stays true for the rest of the press, even if the finger returns to where it
  // started.
  if (position != _event.pressPosition) _event.dragging = true;

  if (!released) {
    Send(&Lifecycle::PointerDrag, _event);
    return;
  }
  Vec3 worldPoint{0, 0, 0};
  // A canceled or vanished touch gets PointerUp but no PointerClick.
  const bool overVolume = touch && touch->phase == TouchPhase::Ended && OverPressedVolume(position, worldPoint);
  if (overVolume) _event.worldPoint = worldPoint;
  const PointerEvent last = _event;
  Send(&Lifecycle::PointerUp, last);
  // PointerUp may have destroyed or deactivated the object, so it is tested again.
  if (overVolume && PressedObjectIsUsable()) Send(&Lifecycle::PointerClick, last);
  EndPress();
}

bool VolumePointer::OverPressedVolume(Vec2 position, Vec3& worldPoint) const {
  Camera* camera = Camera::Main();
  if (!camera) return false;
  RaycastHit hit{};
  if (!Physics::Raycast(camera->ScreenPointToRay(position), hit, std::numeric_limits<float>::infinity(), ~0,
                        QueryTriggers::Ignore))
    return false;
  // Compares colliders, not objects: another collider in front prevents the click even if it
  // belongs to the same object.
  if (!hit.collider || !(hit.collider->Id() == _pressedVolume)) return false;
  worldPoint = hit.point;
  return true;
}

void VolumePointer::EndPress() {
  _pressing = false;
  _pressed.Reset();
  _pressedVolume = {};
}

void VolumePointer::Send(Hook hook, const PointerEvent& e) {
  SceneObject* target = _pressed.Get();
  if (!target) return;
  _receivers.clear();
  // The hooks run over this list of refs, because one may add or remove components of the target
  // while the loop is under way.
  for (int i = 0; i < target->ComponentCount(); ++i) _receivers.emplace_back(target->GetComponentAt(i));
  for (const Ref<Component>& ref : _receivers) {
    Component* c = ref.Get();
    if (!c || c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
    if (!PressedObjectIsUsable()) break;
    hook(*c, e);
  }
}

}  // namespace platform

#pragma once
// Pointer press, drag and release on collision volumes.
//
// In each frame's pointer phase, after the UI has had the touch (UiEventSystem::ProcessFrame):
//   - when the primary pointer goes down and no UI element that takes rays is under it, a ray
//     from the main camera (triggers ignored) picks a volume; the enabled components of the
//     volume's object receive PointerDown, and that object is the pressed one;
//   - every later frame the pressing finger stays down, the pressed object receives PointerDrag,
//     wherever the finger is, also off the volume;
//   - when the finger is lifted (or canceled), it receives PointerUp, then PointerClick when the
//     finger is still over the same volume.
// A pressed object that is destroyed or deactivated ends the press without further events.
// Event fields: `delta` is the movement since the previous event of the press; `dragging`
// becomes true once the finger has moved since the press; `worldPoint` is where the volume was
// hit at the press, and at the release when released over it.
//
// The module exists once VolumePointer::Get() has been called on the engine.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

class VolumePointer : public EngineModule {
public:
  static constexpr ModuleOrder kOrder = ModuleOrder::VolumePointer;
  static VolumePointer& Get();

  VolumePointer();
  void OnPointerPhase() override;

  // The object being pressed now, or null.
  SceneObject* PressedObject() const;

private:
  using Hook = void (*)(Component&, const PointerEvent&);

  void TryPress();
  void FollowPress();
  void EndPress();
  bool PressedObjectIsUsable() const;
  bool OverPressedVolume(Vec2 position, Vec3& worldPoint) const;
  // Sends to the enabled components of the pressed object; a hook may change or destroy it.
  void Send(Hook hook, const PointerEvent& e);

  Ref<SceneObject> _pressed;
  ObjectId _pressedVolume;  // the collider hit by the press
  PointerEvent _event;
  bool _pressing = false;
  std::vector<Ref<Component>> _receivers;
};

}  // namespace platform

#pragma once
// What the rectangle of a UI object is worked out from, as counts: two equal stamps say that the
// size of a rectangle whose object and parents are watched (SceneObject::Watch) cannot have
// changed between them (no UI setting, rectangle field, part or hierarchy of a watched object,
// screen size, dpi or safe area changed, no destruction asked for among them). Transforms moving
// a rectangle are not in it: they move it without sizing it.

#include <cstdint>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiChanges.h"
#include "platform/ui/UiRect.h"

namespace platform {

struct UiStamp {
  uint64_t settings = 0, rects = 0, watch = 0;
  uint64_t device = ~uint64_t{0};  // Input::DeviceChanges(); none taken yet: no count ever made

  static UiStamp Now() {
    return {UiChanges::Count(), UiRect::Changes(), SceneObject::WatchedChanges(), Input::DeviceChanges()};
  }
  // Watches the object and every object above it, as the stamps of its rectangle need.
  static void WatchUp(SceneObject& object) {
    for (SceneObject* o = &object; o; o = o->Parent()) o->Watch();
  }
  bool operator==(const UiStamp&) const = default;
};

}  // namespace platform

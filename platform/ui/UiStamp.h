#pragma once
// What the rectangles of the UI trees are worked out from, as counts and values: two equal
// stamps say that no rectangle's size can have changed between them (no UI setting, rectangle
// field, part or hierarchy of any object, screen size, dpi or safe area changed, no destruction
// asked for). Transforms moving a rectangle are not in it: they move it without sizing it.

#include <cstdint>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiChanges.h"
#include "platform/ui/UiRect.h"


namespace platform {

struct UiStamp {
  uint64_t settings = 0, rects = 0, shape = 0, destroys = 0;
  uint64_t device = ~uint64_t{0};  // Input::DeviceChanges(); none taken yet: no count ever made

  static UiStamp Now() {
    return {UiChanges::Count(), UiRect::Changes(), SceneObject::ShapeChanges(), SceneObject::DestroyRequests(),
            Input::DeviceChanges()};
  }
  bool operator==(const UiStamp&) const = default;
};

}  // namespace platform

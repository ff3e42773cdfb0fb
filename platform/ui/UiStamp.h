#pragma once
// What the rectangles of the UI trees are worked out from, as counts and values: two equal
// stamps say that no rectangle's size can have changed between them (no UI setting, rectangle
// field, part or hierarchy of any object, screen size or dpi changed, no destruction asked for). Transforms moving a
// rectangle are not in it: they move it without sizing it.

#include <cstdint>

#include "platform/core/MathTypes.h"

namespace platform {

struct UiStamp {
  uint64_t settings = 0, rects = 0, shape = 0, destroys = 0;
  Vec2 screen{-1, -1};
  float dpi = -1;

  static UiStamp Now();
  bool operator==(const UiStamp&) const = default;
};

}  // namespace platform

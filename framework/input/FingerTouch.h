/*
 * Holds one finger's positions and hold time; delta is the movement since the previous position,
 * diff the movement since the start.
 */
#pragma once

#include "platform/core/MathTypes.h"

namespace framework::input {

// One followed finger.
struct FingerTouch {
  int id = 0;
  platform::Vec2 current{0, 0};
  platform::Vec2 previous{0, 0};
  platform::Vec2 start{0, 0};
  float holdDuration = 0;
  bool isOverUI = false;

  platform::Vec2 delta() const { return current - previous; }
  platform::Vec2 diff() const { return current - start; }
};

}  // namespace framework::input

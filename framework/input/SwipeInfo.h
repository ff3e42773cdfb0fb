/*
 * Describes one swipe by its two points, the values derived from them and its state flags.
 */
#pragma once

#include "platform/core/MathTypes.h"

namespace framework::input {

enum class Direction { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

struct SwipeInfo {
  int id = 0;
  platform::Vec2 start{0, 0};
  platform::Vec2 end{0, 0};
  float angle = 0;   // clockwise compass degrees: 0 up, 90 right
  float length = 0;  // pixels
  Direction direction = Direction::UP;
  bool started = false;
  bool ended = false;
  // Start clears this but End does not, so a swipe cancelled midway stays cancelled when the
  // finger lifts.
  bool cancelled = false;

  void Start(int fingerId, platform::Vec2 position);
  void End(platform::Vec2 position);
  void Cancel();
  float Angle() const;
  float Length() const;
};

}  // namespace framework::input

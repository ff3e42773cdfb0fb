/*
 * Records one swipe from Start to End or Cancel, and works out its angle, length and direction in
 * End. Angles run clockwise with 0 as straight up, and each direction spans 90 degrees around its
 * axis. A cancelled swipe stays marked through a later End until the next Start.
 */
#include "framework/input/SwipeInfo.h"

#include "platform/base/StableMath.h"

#include <algorithm>
#include <cmath>

namespace framework::input {

void SwipeInfo::Start(int fingerId, platform::Vec2 position) {
  id = fingerId;
  start = position;
  started = true;
  ended = false;
  cancelled = false;
}

void SwipeInfo::End(platform::Vec2 position) {
  started = false;
  ended = true;
  // Set before the calls to Angle and Length, which both read it.
  end = position;
  angle = Angle();
  length = Length();
  if (angle >= 315 || angle < 45) direction = Direction::UP;
  else if (angle < 135) direction = Direction::RIGHT;
  else if (angle < 225) direction = Direction::DOWN;
  else direction = Direction::LEFT;
}

void SwipeInfo::Cancel() {
  started = false;
  ended = false;
  cancelled = true;
  start = end = {0, 0};
  angle = 0;
}

float SwipeInfo::Angle() const {
  platform::Vec2 d = end - start;
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len < 1e-15f) return 0;
  platform::Vec2 n = d / len;
  float a = glm::degrees(platform::stable::Acos(std::clamp(n.y, -1.0f, 1.0f)));  // against (0, 1)
  // The arccosine covers only 0..180, so leftward moves are mirrored: (-10, 0) gives 90, then 360
  // - 90 = 270, which is LEFT.
  return end.x < start.x ? 360 - a : a;
}

float SwipeInfo::Length() const { return glm::length(end - start); }

}  // namespace framework::input

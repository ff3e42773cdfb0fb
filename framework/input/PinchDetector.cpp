/*
 * Compares the two touches of a frame with where they were one frame earlier, and leaves the
 * changes in distance and angle in static fields. CalculatePinch clears them first, so a zero
 * delta means there is nothing to report; TouchManager reads them right after the call. Changes at
 * or below the minimums are dropped, distance and angle each on its own.
 */
#include "framework/input/PinchDetector.h"

#include "platform/base/StableMath.h"

#include <cmath>

#include "platform/core/StaticResets.h"
#include "platform/input/Input.h"

namespace framework::input {

float PinchDetector::turnAngleDelta = 0;
float PinchDetector::turnAngle = 0;
float PinchDetector::pinchDistanceDelta = 0;
float PinchDetector::pinchDistance = 0;

namespace {
const bool s_reset = platform::StaticResets::Register([] { PinchDetector::Reset(); });
}

void PinchDetector::Reset() { turnAngleDelta = turnAngle = pinchDistanceDelta = pinchDistance = 0; }

float PinchDetector::Angle(platform::Vec2 p1, platform::Vec2 p2) {
  platform::Vec2 d = p2 - p1;
  float len = glm::length(d);
  // Coinciding points have no direction, and the division by len below would give NaN.
  if (len < 1e-15f) return 0;
  float a = glm::degrees(platform::stable::Acos(std::clamp(d.x / len, -1.0f, 1.0f)));
  return d.y < 0 ? 360 - a : a;
}

void PinchDetector::CalculatePinch() {
  Reset();
  using platform::Input;
  using platform::TouchPhase;
  if (Input::TouchCount() != 2) return;
  const platform::Touch& t1 = Input::GetTouch(0);
  const platform::Touch& t2 = Input::GetTouch(1);
  if (t1.phase != TouchPhase::Moved && t2.phase != TouchPhase::Moved) return;
  platform::Vec2 prev1 = t1.position - t1.deltaPosition;
  platform::Vec2 prev2 = t2.position - t2.deltaPosition;

  pinchDistance = glm::length(t1.position - t2.position);
  pinchDistanceDelta = pinchDistance - glm::length(prev1 - prev2);
  if (std::abs(pinchDistanceDelta) <= minPinchDistance) pinchDistance = pinchDistanceDelta = 0;

  turnAngle = Angle(t1.position, t2.position);
  float previous = Angle(prev1, prev2);
  // Wraps the difference into -180..180 so that crossing 0 degrees stays a small turn: from 350 to
  // 10 gives 10 - 350 + 540 = 200, less 180 is 20, not -340.
  float d = std::fmod(turnAngle - previous + 540.0f, 360.0f) - 180.0f;
  turnAngleDelta = d;
  if (std::abs(turnAngleDelta) <= minTurnAngle) turnAngle = turnAngleDelta = 0;
  else turnAngleDelta *= pinchTurnRatio;
}

}  // namespace framework::input

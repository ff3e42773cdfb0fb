#pragma once
// Two-finger pinch and turn, from the platform's touches of this frame.

#include "platform/core/MathTypes.h"

namespace framework::input {

class PinchDetector {
public:
  static constexpr float pinchTurnRatio = 1.5707964f;
  static constexpr float minTurnAngle = 0.1f;
  static constexpr float pinchRatio = 1;
  static constexpr float minPinchDistance = 0.1f;
  static constexpr float panRatio = 1;
  static constexpr float minPanDistance = 0.1f;
  static constexpr float minSwipeDistance = 0.1f;

  static float turnAngleDelta;
  static float turnAngle;
  static float pinchDistanceDelta;
  static float pinchDistance;

  static void CalculatePinch();
  // Degrees 0..360, counter-clockwise from +x, of p2 - p1.
  static float Angle(platform::Vec2 p1, platform::Vec2 p2);
  static void Reset();
};

}  // namespace framework::input

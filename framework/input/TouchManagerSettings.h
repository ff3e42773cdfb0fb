#pragma once
// Designer thresholds of touch recognition (a settings asset).

#include "platform/core/MathTypes.h"

namespace framework::input {

struct TouchManagerSettings {
  bool useRectZone = true;
  bool touchZoneInverse = false;
  platform::Rect touchRectArea{0, 0, 1, 1};  // fractions of the screen
  int MaxSimultaneousTouch = 1;
  bool overrideDoubleTouchMode = true;
  bool useTwoFingerTouch = false;
  bool useMoveType = false;
  float moveTypeSensitivity = 0.5f;
  bool useDragRestriction = false;
  float dragTreshold = 0.1f;
  float TapTreshold = 0.1f;
  float swipeMaxDuration = 1.0f;
  float swipeMinLength = 500;

  template <class V>
  void VisitFields(V& v) {
    v("useRectZone", useRectZone);
    v("touchZoneInverse", touchZoneInverse);
    v("touchRectAreaX", touchRectArea.x);
    v("touchRectAreaY", touchRectArea.y);
    v("touchRectAreaWidth", touchRectArea.width);
    v("touchRectAreaHeight", touchRectArea.height);
    v("MaxSimultaneousTouch", MaxSimultaneousTouch);
    v("overrideDoubleTouchMode", overrideDoubleTouchMode);
    v("useTwoFingerTouch", useTwoFingerTouch);
    v("useMoveType", useMoveType);
    v("moveTypeSensitivity", moveTypeSensitivity);
    v("useDragRestriction", useDragRestriction);
    v("dragTreshold", dragTreshold);
    v("TapTreshold", TapTreshold);
    v("swipeMaxDuration", swipeMaxDuration);
    v("swipeMinLength", swipeMinLength);
  }
};

}  // namespace framework::input

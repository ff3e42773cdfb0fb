/*
 * Holds the options the touch manager reads, with their defaults; VisitFields passes them on by
 * name and CheckFields gives the permitted range of the numeric ones.
 */
#pragma once
// Designer thresholds of touch recognition (a settings asset).

#include "platform/core/MathTypes.h"

namespace framework::input {

struct TouchManagerSettings {
  bool useRectZone = true;
  // Swaps the zone: touches inside it are then ignored and those outside accepted.
  bool touchZoneInverse = false;
  platform::Rect touchRectArea{0, 0, 1, 1};  // fractions of the screen
  // Also fixes the number of finger slots when the manager is built, so a later increase adds
  // none; finger ids from the slot count up are skipped.
  int MaxSimultaneousTouch = 1;
  // While true, two fingers are handled singly and pinch and turn are not reached, whatever
  // useTwoFingerTouch says.
  bool overrideDoubleTouchMode = true;
  bool useTwoFingerTouch = false;
  bool useMoveType = false;
  // Clamped to 0..1 on use; higher values lower the speed a move needs.
  float moveTypeSensitivity = 0.5f;
  bool useDragRestriction = false;
  // A fraction of the screen size, applied to each axis separately.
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
  // At most 10 fingers at once.
  template <class C>
  void CheckFields(C& c) {
    c("touchRectAreaX", touchRectArea.x, -1.f, 1.f);
    c("touchRectAreaY", touchRectArea.y, -1.f, 1.f);
    c("touchRectAreaWidth", touchRectArea.width, 0.f, 2.f);
    c("touchRectAreaHeight", touchRectArea.height, 0.f, 2.f);
    c.Count("MaxSimultaneousTouch", MaxSimultaneousTouch, 0, 10);
    c("moveTypeSensitivity", moveTypeSensitivity, 0.f, 1e6f);
    c("dragTreshold", dragTreshold, 0.f, 1e6f);
    c("TapTreshold", TapTreshold, 0.f, 3600.f);
    c("swipeMaxDuration", swipeMaxDuration, 0.f, 3600.f);
    c("swipeMinLength", swipeMinLength, 0.f, 1e6f);
  }
};

}  // namespace framework::input

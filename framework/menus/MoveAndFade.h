/*
 * Holds the settings of a combined move and fade and adapts them to the FadeAndMotion base, which
 * is a template over this class. Properties, MotionSetter and SetMotion are plain members rather
 * than virtual overrides, and the last two forward to the position helpers.
 */
#pragma once
// Moves and fades the menu's panel together, each with its own delay, duration and curve;
// positions in units of the panel's width and height (FadeAndMotion.h).

#include "framework/menus/FadeAndMotion.h"
#include "platform/core/MathTypes.h"

namespace framework::menus {

class MoveAndFade : public FadeAndMotion<MoveAndFade> {
public:
  // With these defaults only the fade shows: alpha runs from 0 to 1 over 0.25, while both
  // positions are (0, 0), so the panel stays in place.
  struct MoveFadeProperties {
    float FromAlpha = 0;
    float ToAlpha = 1;
    float FadeDelay = 0;
    float FadeDuration = 0.25f;
    platform::AnimationCurve FadeCurve;
    float MoveDelay = 0;
    float MoveDuration = 0.25f;
    platform::AnimationCurve MoveCurve;
    platform::Vec2 FromPosition{0, 0};
    platform::Vec2 ToPosition{0, 0};

    float TotalDuration() const { return FadeAndMotionDuration(*this); }
    // The values are matched by position, so swapping the two floats or the two positions would
    // still compile and change the motion.
    MotionChannel<platform::Vec2> Motion() const {
      return {MoveDelay, MoveDuration, MoveCurve, FromPosition, ToPosition};
    }

    template <class V>
    void VisitFields(V& v) {
      v("FromAlpha", FromAlpha);
      v("ToAlpha", ToAlpha);
      v("FadeDelay", FadeDelay);
      v("FadeDuration", FadeDuration);
      v("FadeCurve", FadeCurve);
      v("MoveDelay", MoveDelay);
      v("MoveDuration", MoveDuration);
      v("MoveCurve", MoveCurve);
      v("FromPosition", FromPosition);
      v("ToPosition", ToPosition);
    }
  };

  MoveFadeProperties _moveFadeProperties;

  const MoveFadeProperties& Properties() const { return _moveFadeProperties; }
  static std::function<void(float)> MotionSetter(Body* body, platform::Vec2 from, platform::Vec2 to) {
    return PositionSetter(body, from, to);
  }
  static void SetMotion(Body* body, platform::Vec2 units) { SetPosition(body, units); }

  template <class V>
  void VisitFields(V& v) {
    v("_moveFadeProperties", _moveFadeProperties);
  }
};

}  // namespace framework::menus

/*
 * Holds the settings of a combined scale and fade and supplies the scale-specific half to the
 * FadeAndMotion template: the settings through Properties, the scale helpers through MotionSetter
 * and SetMotion.
 */
#pragma once
// Fades and scales the menu's panel together, each with its own delay, duration and curve
// (FadeAndMotion.h).

#include "framework/menus/FadeAndMotion.h"
#include "platform/core/MathTypes.h"

namespace framework::menus {

class Pop : public FadeAndMotion<Pop> {
public:
  // By default the panel grows from scale 0 to 1 while alpha goes from 0 to 1; both have delay 0
  // and duration 0.25, so they start and end together.
  struct PopProperties {
    float FromAlpha = 0;
    float ToAlpha = 1;
    float FadeDelay = 0;
    float FadeDuration = 0.25f;
    platform::AnimationCurve FadeCurve;
    float ScaleDelay = 0;
    float ScaleDuration = 0.25f;
    platform::AnimationCurve ScaleCurve;
    platform::Vec3 FromScale{0, 0, 0};
    platform::Vec3 ToScale{1, 1, 1};

    float TotalDuration() const { return FadeAndMotionDuration(*this); }
    MotionChannel<platform::Vec3> Motion() const { return {ScaleDelay, ScaleDuration, ScaleCurve, FromScale, ToScale}; }

    // Each field is passed by reference under its own name, so a visitor can read or change it; a
    // new field stays unseen by visitors until it is listed here.
    template <class V>
    void VisitFields(V& v) {
      v("FromAlpha", FromAlpha);
      v("ToAlpha", ToAlpha);
      v("FadeDelay", FadeDelay);
      v("FadeDuration", FadeDuration);
      v("FadeCurve", FadeCurve);
      v("ScaleDelay", ScaleDelay);
      v("ScaleDuration", ScaleDuration);
      v("ScaleCurve", ScaleCurve);
      v("FromScale", FromScale);
      v("ToScale", ToScale);
    }
  };

  PopProperties _popProperties;

  const PopProperties& Properties() const { return _popProperties; }
  static std::function<void(float)> MotionSetter(Body* body, platform::Vec3 from, platform::Vec3 to) {
    return ScaleSetter(body, from, to);
  }
  static void SetMotion(Body* body, platform::Vec3 scale) { SetScale(body, scale); }

  template <class V>
  void VisitFields(V& v) {
    v("_popProperties", _popProperties);
  }
};

}  // namespace framework::menus

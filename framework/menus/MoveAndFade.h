#pragma once
// Moves and fades the menu's panel together, each with its own delay, duration and curve;
// positions in units of the panel's width and height.

#include "framework/menus/Transition.h"
#include "platform/core/MathTypes.h"

namespace framework::menus {

class MoveAndFade : public Transition {
public:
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

    float TotalDuration() const;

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

  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  template <class V>
  void VisitFields(V& v) {
    v("_moveFadeProperties", _moveFadeProperties);
  }
};

}  // namespace framework::menus

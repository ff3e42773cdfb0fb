#pragma once
// Fades the alpha group of the menu's panel from `_fromAlpha` to `_toAlpha` (clamped to the two).

#include "framework/menus/Transition.h"

namespace framework::menus {

class Fade : public Transition {
public:
  float _duration = 0.25f;
  float _fromAlpha = 0;
  float _toAlpha = 1;
  platform::AnimationCurve _curve;

  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  template <class V>
  void VisitFields(V& v) {
    v("_duration", _duration);
    v("_fromAlpha", _fromAlpha);
    v("_toAlpha", _toAlpha);
    v("_curve", _curve);
  }
};

}  // namespace framework::menus

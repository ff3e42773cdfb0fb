#pragma once
// Scales the menu's panel from `_from` to `_to` (local scale, unclamped blend).

#include "framework/menus/Transition.h"
#include "platform/core/MathTypes.h"

namespace framework::menus {

class Scale : public Transition {
public:
  float _duration = 0.25f;
  platform::AnimationCurve _curve;
  platform::Vec3 _from{0, 0, 0};
  platform::Vec3 _to{0, 0, 0};

  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  template <class V>
  void VisitFields(V& v) {
    v("_duration", _duration);
    v("_curve", _curve);
    v("_from", _from);
    v("_to", _to);
  }
};

}  // namespace framework::menus

#pragma once
// Moves the menu's panel from `_from` to `_to`, in units of the panel's own width (x) and
// height (y): (0, -1) starts one panel height below its anchor.

#include "framework/menus/Transition.h"
#include "platform/core/MathTypes.h"

namespace framework::menus {

class Move : public Transition {
public:
  float _duration = 0.25f;
  platform::AnimationCurve _curve;
  platform::Vec2 _from{0, 0};
  platform::Vec2 _to{0, 0};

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

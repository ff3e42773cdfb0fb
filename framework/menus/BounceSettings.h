#pragma once
// Grows a rectangle's current scale s by _amount along the chosen axes (the squash kinds shrink
// the other one); the curve gives the out-and-back shape.

#include "framework/menus/AnimationSettings.h"

namespace framework::menus {

class BounceSettings : public AnimationSettings {
public:
  enum class Direction : int32_t { Uniform = 0, Horizontal = 1, Vertical = 2, SquashHorizontal = 3, SquashVertical = 4 };

  float _amount = 0.1f;
  Direction _direction = Direction::Uniform;

  void UpdateCallback(AnimationInstance& instance, float ratio) const override;
  std::shared_ptr<AnimationInstance> CreateInstance(platform::Component& caster, platform::UiRect& rt) override;

  // The scale added to the current one at the end pose.
  platform::Vec3 Offset() const;

  template <class V>
  void VisitFields(V& v) {
    AnimationSettings::VisitFields(v);
    v("_amount", _amount);
    v("_direction", _direction);
  }
};

}  // namespace framework::menus

#pragma once
// Slides a rectangle's anchored position in from, or out to, a side. The distance is _offset when
// _absolute, else twice the rectangle's size delta along the direction (its plain size when its
// anchors meet at one point). In: from p + d x distance to p; Out: from p to p + d x distance.

#include "framework/menus/AnimationSettings.h"

namespace framework::menus {

class SlideSettings : public AnimationSettings {
public:
  enum class Direction : int32_t { Top = 0, Bottom = 1, Right = 2, Left = 3 };

  Direction _direction = Direction::Top;
  AnimationDirection _type = AnimationDirection::In;
  bool _absolute = false;
  float _offset = 0;

  void UpdateCallback(AnimationInstance& instance, float ratio) const override;
  std::shared_ptr<AnimationInstance> CreateInstance(platform::Component& caster, platform::UiRect& rt) override;

  // The start and end anchored positions for `rt` now.
  void SlidePositions(const platform::UiRect& rt, platform::Vec3& from, platform::Vec3& to) const;
  static platform::Vec2 DirectionVector(Direction direction);

  template <class V>
  void VisitFields(V& v) {
    AnimationSettings::VisitFields(v);
    v("_direction", _direction);
    v("_type", _type);
    v("_absolute", _absolute);
    v("_offset", _offset);
  }
};

}  // namespace framework::menus

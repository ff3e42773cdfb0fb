/*
 * Moves a rectangle between its present anchored position and a point off to one side.
 * CreateInstance fixes both ends through SlidePositions, and UpdateCallback writes the blend
 * between them.
 */
#include "framework/menus/SlideSettings.h"

#include "framework/menus/AnimationInstance.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

platform::Vec2 SlideSettings::DirectionVector(Direction direction) {
  switch (direction) {
    case Direction::Top: return {0, 1};
    case Direction::Bottom: return {0, -1};
    case Direction::Right: return {1, 0};
    case Direction::Left: return {-1, 0};
  }
  // A value outside the enum gives no direction, so both ends of the slide coincide.
  return {0, 0};
}

void SlideSettings::SlidePositions(const platform::UiRect& rt, platform::Vec3& from, platform::Vec3& to) const {
  // The present position is taken as the resting place, so the rectangle must be there when the
  // instance is made. At (10, 20) with size delta (300, 100), Left, In and not _absolute, the
  // distance is 600 and the slide runs from (-590, 20) to (10, 20).
  const platform::Vec2 p = rt.AnchoredPosition();
  const platform::Vec2 d = DirectionVector(_direction);
  const bool vertical = _direction == Direction::Top || _direction == Direction::Bottom;
  const platform::Vec2 sizeDelta = rt.SizeDelta();
  const float distance = _absolute ? _offset : 2 * (vertical ? sizeDelta.y : sizeDelta.x);
  const platform::Vec3 here{p.x, p.y, 0};
  const platform::Vec3 away = here + platform::Vec3{d.x, d.y, 0} * distance;
  from = _type == AnimationDirection::In ? away : here;
  to = _type == AnimationDirection::In ? here : away;
}

void SlideSettings::UpdateCallback(AnimationInstance& instance, float ratio) const {
  if (platform::UiRect* rt = instance.Rt()) {
    const platform::Vec3 p = instance.PositionAt(ratio);
    rt->SetAnchoredPosition({p.x, p.y});
  }
}

std::shared_ptr<AnimationInstance> SlideSettings::CreateInstance(platform::Component& caster, platform::UiRect& rt) {
  platform::Vec3 from, to;
  SlidePositions(rt, from, to);
  return AnimationInstance::Translate(caster, rt, shared_from_this(), from, to);
}

}  // namespace framework::menus

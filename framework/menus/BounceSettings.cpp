/*
 * Builds a scale animation from the rectangle's current scale to that scale plus a per-axis
 * offset, then on each update writes the scale the instance computes for the ratio.
 */
#include "framework/menus/BounceSettings.h"

#include "framework/menus/AnimationInstance.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

platform::Vec3 BounceSettings::Offset() const {
  const float a = _amount;
  switch (_direction) {
    case Direction::Uniform: return {a, a, a};
    case Direction::Horizontal: return {a, 0, 0};
    case Direction::Vertical: return {0, a, 0};
    // With _amount 0.1, a scale of (1, 1, 1) ends at (1.1, 0.9, 1).
    case Direction::SquashHorizontal: return {a, -a, 0};
    case Direction::SquashVertical: return {-a, a, 0};
  }
  return {0, 0, 0};
}

void BounceSettings::UpdateCallback(AnimationInstance& instance, float ratio) const {
  if (platform::UiRect* rt = instance.Rt()) rt->transform().SetLocalScale(instance.ScaleAt(ratio));
}

std::shared_ptr<AnimationInstance> BounceSettings::CreateInstance(platform::Component& caster, platform::UiRect& rt) {
  const platform::Vec3 s = rt.transform().LocalScale();
  return AnimationInstance::Scale(caster, rt, shared_from_this(), s, s + Offset());
}

}  // namespace framework::menus

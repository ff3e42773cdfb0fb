/*
 * Moves and scales a rectangle in one animation. CreateInstance packs both ends into two poses,
 * and UpdateCallback lets the slide set the position before it adds the scale.
 */
#include "framework/menus/SlideScaleSettings.h"

#include "framework/menus/AnimationInstance.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

void SlideScaleSettings::UpdateCallback(AnimationInstance& instance, float ratio) const {
  SlideSettings::UpdateCallback(instance, ratio);
  if (platform::UiRect* rt = instance.Rt()) rt->transform().SetLocalScale(instance.ScaleAt(ratio));
}

std::shared_ptr<AnimationInstance> SlideScaleSettings::CreateInstance(platform::Component& caster,
                                                                      platform::UiRect& rt) {
  // The rotations keep their default, as UpdateCallback does not apply them.
  AnimationPose from, to;
  SlidePositions(rt, from.position, to.position);
  from.scale = ScaleOf(rt, _useInitialScaleFrom, _from);
  to.scale = ScaleOf(rt, _useInitialScaleTo, _to);
  return std::make_shared<AnimationInstance>(caster, rt, shared_from_this(), from, to);
}

}  // namespace framework::menus

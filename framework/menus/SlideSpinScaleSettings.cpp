/*
 * Slides, turns and scales a rectangle in one animation. UpdateCallback chains to the
 * slide-and-spin update, which itself chains to the slide, and adds the scale last; CreateInstance
 * fills position, rotation and scale of both poses to match.
 */
#include "framework/menus/SlideSpinScaleSettings.h"

#include "framework/menus/AnimationInstance.h"
#include "platform/ui/UiRect.h"
#include "framework/menus/SpinSettings.h"

namespace framework::menus {

void SlideSpinScaleSettings::UpdateCallback(AnimationInstance& instance, float ratio) const {
  SlideSpinSettings::UpdateCallback(instance, ratio);
  if (platform::UiRect* rt = instance.Rt()) rt->transform().SetLocalScale(instance.ScaleAt(ratio));
}

std::shared_ptr<AnimationInstance> SlideSpinScaleSettings::CreateInstance(platform::Component& caster,
                                                                          platform::UiRect& rt) {
  AnimationPose from, to;
  SlidePositions(rt, from.position, to.position);
  // _from and _to are the inherited angles in degrees; the scales have their own fields.
  from.rotation = SpinSettings::AboutForward(_from);
  to.rotation = SpinSettings::AboutForward(_to);
  from.scale = ScaleOf(rt, _useInitialScaleFrom, _fromScale);
  to.scale = ScaleOf(rt, _useInitialScaleTo, _toScale);
  return std::make_shared<AnimationInstance>(caster, rt, shared_from_this(), from, to);
}

}  // namespace framework::menus

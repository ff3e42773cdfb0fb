/*
 * Turns and scales a rectangle in place. CreateInstance turns the angles and end scales into two
 * poses, and UpdateCallback has the spin write the rotation before it writes the scale.
 */
#include "framework/menus/SpinScaleSettings.h"

#include "framework/menus/AnimationInstance.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

void SpinScaleSettings::UpdateCallback(AnimationInstance& instance, float ratio) const {
  SpinSettings::UpdateCallback(instance, ratio);
  if (platform::UiRect* rt = instance.Rt()) rt->transform().SetLocalScale(instance.ScaleAt(ratio));
}

std::shared_ptr<AnimationInstance> SpinScaleSettings::CreateInstance(platform::Component& caster,
                                                                     platform::UiRect& rt) {
  // The positions are left at their default: this update leaves the rectangle where it is.
  AnimationPose from, to;
  from.rotation = AboutForward(_from);
  to.rotation = AboutForward(_to);
  from.scale = ScaleOf(rt, _useInitialScaleFrom, _fromScale);
  to.scale = ScaleOf(rt, _useInitialScaleTo, _toScale);
  return std::make_shared<AnimationInstance>(caster, rt, shared_from_this(), from, to);
}

}  // namespace framework::menus

/*
 * Slides and turns a rectangle in one animation. The base class's update sets the position and
 * this one adds the rotation; CreateInstance reuses SlidePositions and the spin's degree
 * conversion to fill both poses.
 */
#include "framework/menus/SlideSpinSettings.h"

#include "framework/menus/AnimationInstance.h"
#include "platform/ui/UiRect.h"
#include "framework/menus/SpinSettings.h"

namespace framework::menus {

void SlideSpinSettings::UpdateCallback(AnimationInstance& instance, float ratio) const {
  SlideSettings::UpdateCallback(instance, ratio);
  if (platform::UiRect* rt = instance.Rt()) rt->transform().SetLocalRotation(instance.RotationAt(ratio));
}

std::shared_ptr<AnimationInstance> SlideSpinSettings::CreateInstance(platform::Component& caster,
                                                                     platform::UiRect& rt) {
  // The scales stay at their default, since UpdateCallback does not write them.
  AnimationPose from, to;
  SlidePositions(rt, from.position, to.position);
  from.rotation = SpinSettings::AboutForward(_from);
  to.rotation = SpinSettings::AboutForward(_to);
  return std::make_shared<AnimationInstance>(caster, rt, shared_from_this(), from, to);
}

}  // namespace framework::menus

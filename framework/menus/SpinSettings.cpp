/*
 * Turns the two angles into rotations once, when an animation instance is made; each update then
 * writes the instance's rotation for the current ratio to the rectangle, or does nothing if the
 * instance has no rectangle.
 */
#include "framework/menus/SpinSettings.h"

#include "framework/menus/AnimationInstance.h"
#include "platform/ui/UiRect.h"
#include <glm/gtc/quaternion.hpp>

namespace framework::menus {

platform::Quat SpinSettings::AboutForward(float degrees) {
  return platform::math::AngleAxisRadians(glm::radians(degrees), platform::Vec3{0, 0, 1});
}

void SpinSettings::UpdateCallback(AnimationInstance& instance, float ratio) const {
  if (platform::UiRect* rt = instance.Rt()) rt->transform().SetLocalRotation(instance.RotationAt(ratio));
}

std::shared_ptr<AnimationInstance> SpinSettings::CreateInstance(platform::Component& caster, platform::UiRect& rt) {
  return AnimationInstance::Rotate(caster, rt, shared_from_this(), AboutForward(_from), AboutForward(_to));
}

}  // namespace framework::menus

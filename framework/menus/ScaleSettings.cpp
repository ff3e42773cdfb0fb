/*
 * Resizes a rectangle over the course of a menu animation. CreateInstance works out both end
 * scales once, so an initial-scale flag means the scale at that moment; UpdateCallback then writes
 * the blend for the ratio it is given.
 */
#include "framework/menus/ScaleSettings.h"

#include "framework/menus/AnimationInstance.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

void ScaleSettings::UpdateCallback(AnimationInstance& instance, float ratio) const {
  if (platform::UiRect* rt = instance.Rt()) rt->transform().SetLocalScale(instance.ScaleAt(ratio));
}

std::shared_ptr<AnimationInstance> ScaleSettings::CreateInstance(platform::Component& caster, platform::UiRect& rt) {
  return AnimationInstance::Scale(caster, rt, shared_from_this(), ScaleOf(rt, _useInitialScaleFrom, _from),
                                  ScaleOf(rt, _useInitialScaleTo, _to));
}

}  // namespace framework::menus

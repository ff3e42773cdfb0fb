/*
 * Forwards playing to the AnimationService with the settings as a shared pointer, and gives the
 * kinds a scale helper.
 */
#include "framework/menus/AnimationSettings.h"

#include "framework/menus/AnimationService.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

std::shared_ptr<AnimationInstance> AnimationSettings::Play(platform::UiRect* rt, float overrideDelay,
                                                           std::function<void()> onEnd) {
  // lock() gives null for settings not owned by a shared pointer, where shared_from_this would
  // throw; the service then returns null.
  return AnimationService::Play(rt, weak_from_this().lock(), overrideDelay, std::move(onEnd));
}

std::shared_ptr<AnimationInstance> AnimationSettings::Play(platform::UiRect* rt, std::function<void()> onEnd) {
  return AnimationService::Play(rt, weak_from_this().lock(), std::move(onEnd));
}

platform::Vec3 AnimationSettings::ScaleOf(const platform::UiRect& rt, bool useInitial, float value) {
  return useInitial ? rt.transform().LocalScale() : platform::Vec3{value, value, value};
}

}  // namespace framework::menus

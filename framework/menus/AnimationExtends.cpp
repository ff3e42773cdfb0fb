/*
 * Forwards single, sequence and group playback to AnimationService and hands back what it returns.
 * Nothing is checked or stored here, and null rectangles or settings reach the service as they
 * are.
 */
#include "framework/menus/AnimationExtends.h"

#include <algorithm>

#include "framework/menus/AnimationService.h"

namespace framework::menus {

std::shared_ptr<AnimationInstance> AnimationExtends::PlayAnimation(platform::UiRect* rt,
                                                                   const std::shared_ptr<AnimationSettings>& setting,
                                                                   std::function<void()> onEnd) {
  return AnimationService::Play(rt, setting, std::move(onEnd));
}

// This overload's onEnd has no default, so a caller passing a delay must also pass a callback or
// nullptr.
std::shared_ptr<AnimationInstance> AnimationExtends::PlayAnimation(platform::UiRect* rt,
                                                                   const std::shared_ptr<AnimationSettings>& setting,
                                                                   float delay, std::function<void()> onEnd) {
  return AnimationService::Play(rt, setting, delay, std::move(onEnd));
}

std::shared_ptr<AnimationSequence> AnimationExtends::PlayAnimationSequence(
    platform::UiRect* rt, const std::vector<std::shared_ptr<AnimationSettings>>& settings) {
  // The pointer argument picks the overload that returns one sequence for the whole list.
  return AnimationService::Play(rt, &settings);
}

std::vector<std::shared_ptr<AnimationInstance>> AnimationExtends::PlayAnimationDispatch(
    const std::vector<platform::UiRect*>& rts, const std::shared_ptr<AnimationSettings>& setting) {
  std::vector<std::shared_ptr<AnimationInstance>> out;
  out.reserve(rts.size());
  // One result per rectangle in the same order, so out[i] belongs to rts[i].
  for (platform::UiRect* rt : rts) out.push_back(AnimationService::Play(rt, setting));
  return out;
}

std::vector<std::shared_ptr<AnimationInstance>> AnimationExtends::PlayAnimationDispatch(
    const std::vector<platform::UiRect*>& rts, const std::vector<std::shared_ptr<AnimationSettings>>& settings) {
  // With 3 rectangles and 2 settings, 2 animations start and the third rectangle is left alone.
  const size_t count = std::min(rts.size(), settings.size());
  std::vector<std::shared_ptr<AnimationInstance>> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) out.push_back(AnimationService::Play(rts[i], settings[i]));
  return out;
}

}  // namespace framework::menus

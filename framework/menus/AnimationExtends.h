#pragma once
// Shortcuts for playing animations on rectangles through the AnimationService.

#include <functional>
#include <memory>
#include <vector>

#include "framework/menus/AnimationInstance.h"
#include "framework/menus/AnimationSequence.h"
#include "framework/menus/AnimationSettings.h"

namespace platform {
class UiRect;
}

namespace framework::menus {

class AnimationExtends {
public:
  static std::shared_ptr<AnimationInstance> PlayAnimation(platform::UiRect* rt,
                                                          const std::shared_ptr<AnimationSettings>& setting,
                                                          std::function<void()> onEnd = nullptr);
  static std::shared_ptr<AnimationInstance> PlayAnimation(platform::UiRect* rt,
                                                          const std::shared_ptr<AnimationSettings>& setting,
                                                          float delay, std::function<void()> onEnd);
  static std::shared_ptr<AnimationSequence> PlayAnimationSequence(
      platform::UiRect* rt, const std::vector<std::shared_ptr<AnimationSettings>>& settings);
  // Every rectangle plays the same setting; no end callbacks.
  static std::vector<std::shared_ptr<AnimationInstance>> PlayAnimationDispatch(
      const std::vector<platform::UiRect*>& rts, const std::shared_ptr<AnimationSettings>& setting);
  // Pairs by index, as many as the shorter list holds.
  static std::vector<std::shared_ptr<AnimationInstance>> PlayAnimationDispatch(
      const std::vector<platform::UiRect*>& rts, const std::vector<std::shared_ptr<AnimationSettings>>& settings);
};

}  // namespace framework::menus

#pragma once
// Plays UI animations (AnimationSettings) on rectangles, at most one per rectangle: a new one
// first stops the running one, which jumps to its forward end pose. The routines run on one
// service object, "[Animation Service]", made on first use and kept across scene loads (parented
// to the host the host provider names, when one is set, e.g. the menu manager's object).
//
// A rectangle counts as animated from Play until its PlayOnce run ends, it is stopped, or another
// animation replaces it; Loop and PingPong animations stay recorded until stopped or replaced.
// The service also runs arbitrary routines, delayed actions (game time) and alpha fades of
// AlphaGroups (game time).

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/menus/AnimationInstance.h"
#include "framework/menus/AnimationSequence.h"
#include "framework/menus/AnimationSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/tween/Invoke.h"

namespace platform {
class AlphaGroup;
class SceneObject;
class UiRect;
}  // namespace platform

namespace framework::menus {

class AnimationService : public platform::Component {
public:
  static constexpr const char* INSTANCE_NAME = "[Animation Service]";
  static constexpr float VISIBLE = 1;
  static constexpr float INVISIBLE = 0;

  struct AlphaGroupInfo {
    platform::Ref<platform::AlphaGroup> group;
    platform::RoutineHandle routine;
  };

  // The service, created on first use (null without a running engine).
  static AnimationService* Instance();
  static bool exists();
  // Names the object the service object is parented to when it is made (at local (0, 0, 0));
  // null or returning null: a root object kept across scene loads.
  static void SetHostProvider(std::function<platform::SceneObject*()> provider);

  // None (with a warning) for a missing rectangle or setting.
  static std::shared_ptr<AnimationInstance> Play(platform::UiRect* rt,
                                                 const std::shared_ptr<AnimationSettings>& animationToPlay,
                                                 std::function<void()> onEnd = nullptr);
  static std::shared_ptr<AnimationInstance> Play(platform::UiRect* rt,
                                                 const std::shared_ptr<AnimationSettings>& animationToPlay,
                                                 float delay, std::function<void()> onEnd);
  // A literal null setting is a missing setting (not a missing sequence).
  static std::shared_ptr<AnimationInstance> Play(platform::UiRect* rt, std::nullptr_t,
                                                 std::function<void()> onEnd = nullptr) {
    return Play(rt, std::shared_ptr<AnimationSettings>(), std::move(onEnd));
  }
  // Plays the settings one after the other on `rt`.
  static std::shared_ptr<AnimationSequence> Play(
      platform::UiRect* rt, const std::vector<std::shared_ptr<AnimationSettings>>* animationsToPlay);

  static platform::RoutineHandle Play(platform::Routine routine);
  static void Stop(platform::RoutineHandle& routine);

  static void Stop(platform::UiRect* rt);
  static void Stop(const std::shared_ptr<AnimationInstance>& instance);
  static void StopAllAnimations();
  static bool IsAnimated(const platform::UiRect* rt);
  static std::vector<std::shared_ptr<AnimationInstance>> InstancesPlayingSetting(const AnimationSettings* setting);

  // Runs `action` after `delay` seconds of game time, as a routine-phase call of the service.
  static platform::Invocation ActionIn(std::function<void()> action, float delay);

  // Game-time fades of a group's alpha, 0 -> 1 and 1 -> 0; one fade per group at a time.
  void FadeIn(platform::AlphaGroup* alphaGroup, float duration, std::function<void()> onEnd = nullptr);
  void FadeOut(platform::AlphaGroup* alphaGroup, float duration, std::function<void()> onEnd = nullptr);

private:
  void OnDestroy() override;
  void Fade(platform::AlphaGroup* group, float from, float to, float duration, std::function<void()> onEnd);
  static platform::Routine FadeRoutine(platform::Ref<platform::AlphaGroup> group, float from, float to,
                                       float duration, std::function<void()> onEnd);
  static void Forget(uint64_t key, const AnimationInstance* instance);

  std::unordered_map<uint64_t, AlphaGroupInfo> _playingAlphaGroups;
};

}  // namespace framework::menus

/*
 * Starts each complete target and setting pair through AnimationService and stops by target,
 * keeping no handles of its own.
 */
#include "framework/menus/AnimationDispatcher.h"

#include "framework/menus/AnimationService.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

void AnimationDispatcher::Play() {
  for (const DispatchMember& member : Dispatch) {
    platform::UiRect* target = member.Target.Get();
    if (!target || !member.Setting) continue;
    // A member's Delay counts only with OverrideDelay set; otherwise the overload without a delay
    // is called.
    if (member.OverrideDelay) AnimationService::Play(target, member.Setting, member.Delay, nullptr);
    else AnimationService::Play(target, member.Setting);
  }
}

void AnimationDispatcher::Stop() {
  for (const DispatchMember& member : Dispatch) AnimationService::Stop(member.Target.Get());
}

void AnimationDispatcher::OnEnable() {
  if (PlayOnEnable) Play();
}

}  // namespace framework::menus

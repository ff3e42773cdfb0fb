/*
 * Starts and stops an animation on its own rectangle through the AnimationService, from the enable
 * and disable hooks or by direct calls.
 */
#include "framework/menus/AnimationPlayer.h"

#include "framework/menus/AnimationService.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

platform::UiRect* AnimationPlayer::Rt() {
  // Looked up on first use, and again if the cached rectangle has gone.
  if (!_rt) _rt.Reset(GetComponent<platform::UiRect>());
  return _rt.Get();
}

void AnimationPlayer::Play() {
  if (!AnimationToPlay) return;
  // The run lives on the service and can outlast this player, so the callback holds a Ref and
  // checks it.
  platform::Ref<AnimationPlayer> self(this);
  auto end = [self] {
    if (AnimationPlayer* player = self.Get()) player->_endCallBack.Invoke();
  };
  if (OverrideDelay) AnimationService::Play(Rt(), AnimationToPlay, Delay, end);
  else AnimationService::Play(Rt(), AnimationToPlay, end);
}

void AnimationPlayer::Play(std::shared_ptr<AnimationSettings> newAnimation) {
  AnimationToPlay = std::move(newAnimation);
  Play();
}

void AnimationPlayer::Stop() { AnimationService::Stop(Rt()); }

void AnimationPlayer::OnEnable() {
  if (PlayOnEnable) Play();
}

void AnimationPlayer::OnDisable() {
  if (PlayOnEnable) Stop();
}

}  // namespace framework::menus

/*
 * Hands its list to the AnimationService as a sequence and stops through the rectangle, not
 * through the sequence.
 */
#include "framework/menus/AnimationSequencePlayer.h"

#include "framework/menus/AnimationService.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

platform::UiRect* AnimationSequencePlayer::Rt() {
  if (!_rt) _rt.Reset(GetComponent<platform::UiRect>());
  return _rt.Get();
}

void AnimationSequencePlayer::Play() {
  if (AnimationsToPlay.empty()) return;
  // The service copies the list, so later changes to it here wait for the next Play. The returned
  // sequence can be dropped: the running step's end callback keeps it alive.
  AnimationService::Play(Rt(), &AnimationsToPlay);
}

void AnimationSequencePlayer::Play(std::vector<std::shared_ptr<AnimationSettings>> newAnimations) {
  AnimationsToPlay = std::move(newAnimations);
  Play();
}

void AnimationSequencePlayer::Stop() { AnimationService::Stop(Rt()); }

void AnimationSequencePlayer::OnEnable() {
  if (PlayOnEnable) Play();
}

void AnimationSequencePlayer::OnDisable() {
  if (PlayOnEnable) Stop();
}

}  // namespace framework::menus

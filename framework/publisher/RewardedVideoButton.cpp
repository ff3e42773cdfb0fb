/*
 * Moves a button between fetching and ready. PrepareCheck resets it and then either calls Ready at
 * once or starts a polling routine, held in _check, that calls Ready later. A press goes through
 * WatchRv to Watched, which raises the result and returns to PrepareCheck. Free mode skips both
 * the polling and the video.
 */
#include "framework/publisher/RewardedVideoButton.h"

#include "framework/publisher/QuorvelSDK.h"
#include "platform/ui/Button.h"

namespace framework::publisher {

void RewardedVideoButton::OnButtonEnable() {
  _clickListener = Clicked.AddListener([this] { WatchRv(); });
  // Has to come before PrepareCheck, which reads the free mode to choose its path.
  if (_simulateFreeRvMode) SetFreeRvMode(true);
  PrepareCheck();
}

void RewardedVideoButton::OnButtonDisable() {
  _clickListener.Reset();
  StopRoutine(_check);
}

void RewardedVideoButton::SetShown(bool ready) {
  if (platform::SceneObject* o = _readyObject.Get()) o->SetActive(ready);
  if (platform::SceneObject* o = _fetchingObject.Get()) o->SetActive(!ready);
}

void RewardedVideoButton::SetFreeRvMode(bool free) {
  _freeRvMode = free;
  if (!free) return;
  SetShown(true);
  if (platform::Button* button = Button()) button->SetInteractable(true);
}

void RewardedVideoButton::PrepareCheck() {
  _isReady = false;
  if (!_freeRvMode) SetShown(false);
  if (platform::Button* button = Button()) button->SetInteractable(_freeRvMode);
  // Ends an earlier poll, so repeated calls never leave two routines running.
  StopRoutine(_check);
  // Tested first, so free mode wins over the no-internet simulation.
  if (_freeRvMode) {
    Ready();
    return;
  }
  if (_simulateNoInternet) {
    _check = StartRoutine(WaitForInternet());
    return;
  }
  if (QuorvelSDK::Advertisement().IsRewardedVideoAvailable()) {
    Ready();
    return;
  }
  _check = StartRoutine(WaitForVideo());
}

platform::Routine RewardedVideoButton::WaitForInternet() {
  while (_simulateNoInternet) co_await platform::WaitRealSeconds{CHECK_DELAY};
  Ready();
}

platform::Routine RewardedVideoButton::WaitForVideo() {
  while (!QuorvelSDK::Advertisement().IsRewardedVideoAvailable()) co_await platform::WaitRealSeconds{CHECK_DELAY};
  Ready();
}

void RewardedVideoButton::Ready() {
  _isReady = true;
  SetShown(true);
  if (platform::Button* button = Button()) button->SetInteractable(true);
}

void RewardedVideoButton::WatchRv() {
  // Blocks further presses while the video is under way; Watched enables the button again.
  if (platform::Button* button = Button()) button->SetInteractable(false);
  if (_freeRvMode) {
    Watched(true);
    return;
  }
  platform::Ref<RewardedVideoButton> self(this);
  QuorvelSDK::Advertisement().ShowRewardedVideo(_placementName, [self](bool watched) {
    if (RewardedVideoButton* button = self.Get()) button->Watched(watched);
  });
}

void RewardedVideoButton::Watched(bool success) {
  if (platform::Button* button = Button()) button->SetInteractable(true);
  (success ? _onRvSuccess : _onRvFail).Raise();
  // A handler of the signal above may have deactivated the button; the next check is then left to
  // OnButtonEnable.
  if (IsActiveAndEnabled()) PrepareCheck();
}

}  // namespace framework::publisher

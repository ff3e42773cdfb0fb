/*
 * Ties a button to the ad bridge: enabling it reports the present availability to the subclass
 * hooks and then subscribes to changes, and disabling it drops the subscriptions.
 */
#include "framework/publisher/RewardedButton.h"

#include "framework/publisher/Advertisement.h"

namespace framework::publisher {

void RewardedButton::OnEnable() {
  Advertisement* ads = Advertisement::Instance();
  if (!ads) return;
  if (ads->IsRewardedVideoAvailable()) OnRewardedVideoAvailable();
  else OnRewardedVideoNotAvailable();
  ads->ProposeRewardedVideo(rewardedPlacement);
  _availableSubscription = ads->OnRewardedVideoAvailable.Subscribe([this] { OnRewardedVideoAvailable(); });
  _notAvailableSubscription = ads->OnRewardedVideoNotAvailable.Subscribe([this] { OnRewardedVideoNotAvailable(); });
}

void RewardedButton::OnDisable() {
  _availableSubscription.Reset();
  _notAvailableSubscription.Reset();
}

void RewardedButton::OnClick() {
  // Raised on every click, even when no video can be shown.
  _onClickBeforeRewarded.Raise();
  Advertisement* ads = Advertisement::Instance();
  if (!ads || !ads->IsRewardedVideoAvailable()) return;
  // The result may arrive after the button is gone, so the callback holds a Ref and raises the
  // signal only if it still resolves.
  platform::Ref<RewardedButton> self(this);
  ads->ShowRewardedVideo(rewardedPlacement, [self](bool watched) {
    if (RewardedButton* button = self.Get()) button->_onClickAfterRewarded.Raise(watched);
  });
}

}  // namespace framework::publisher

#pragma once
// Base of the buttons that offer a rewarded video: while enabled it follows the bridge's
// rewarded-video availability (OnRewardedVideoAvailable / OnRewardedVideoNotAvailable are
// called at once and on every change), and OnClick asks the bridge for the video when one is
// available, raising OnClickBeforeRewarded first and OnClickAfterRewarded(watched) with the
// result.

#include <string>

#include "platform/core/Component.h"
#include "platform/base/Signal.h"

namespace framework::publisher {

class Advertisement;

class RewardedButton : public platform::Component {
public:
  std::string rewardedPlacement = "Undefined";
  platform::Signal<> OnClickBeforeRewarded;
  platform::Signal<bool> OnClickAfterRewarded;

  virtual void OnClick();

protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnRewardedVideoAvailable() = 0;
  virtual void OnRewardedVideoNotAvailable() = 0;

private:
  platform::ScopedConnection _availableSubscription;
  platform::ScopedConnection _notAvailableSubscription;
};

}  // namespace framework::publisher

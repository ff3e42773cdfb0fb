#pragma once
// Base of the buttons that offer a rewarded video: while enabled it follows the bridge's
// rewarded-video availability (OnRewardedVideoAvailable / OnRewardedVideoNotAvailable are
// called at once and on every change), and OnClick asks the bridge for the video when one is
// available, raising OnClickBeforeRewarded first and OnClickAfterRewarded(watched) with the
// result.

#include <string>

#include "platform/base/Signal.h"
#include "platform/core/Component.h"

namespace framework::publisher {

class Advertisement;

class RewardedButton : public platform::Component {
public:
  std::string rewardedPlacement = "Undefined";
  platform::Sink<>& OnClickBeforeRewarded = _onClickBeforeRewarded;
  platform::Sink<bool>& OnClickAfterRewarded = _onClickAfterRewarded;

  virtual void OnClick();

protected:
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnRewardedVideoAvailable() = 0;
  virtual void OnRewardedVideoNotAvailable() = 0;

private:
  platform::ScopedConnection _availableSubscription;
  platform::ScopedConnection _notAvailableSubscription;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<> _onClickBeforeRewarded;
  platform::Signal<bool> _onClickAfterRewarded;
};

}  // namespace framework::publisher

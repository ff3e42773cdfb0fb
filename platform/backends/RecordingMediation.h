#pragma once
// Mediation for tests. Availability is set by the test (nothing is available at first); every
// call is recorded by name ("ShowBanner", "HideBanner", "ShowInterstitial:AutoAds",
// "ShowRewardedVideo:Revive"). A shown ad stays on screen until the test finishes it with
// FinishAd; showing an ad that is not available, or while another is on screen, completes with
// false at once.

#include <string>
#include <vector>

#include "platform/backends/Mediation.h"

namespace platform {

class RecordingMediation final : public IMediation {
public:
  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerShown() const override { return _bannerShown; }
  float BannerBackgroundHeight() const override { return _bannerHeight; }
  void SetBannerBackgroundHeight(float pixels) override { _bannerHeight = pixels; }

  bool IsInterstitialAvailable() const override { return _interstitialAvailable; }
  bool IsRewardedVideoAvailable() const override { return _rewardedAvailable; }
  void ShowInterstitial(std::string_view placement, Completion onComplete) override;
  void ShowRewardedVideo(std::string_view placement, Completion onComplete) override;
  const ShowingAd* CurrentAd() const override { return _showing ? &_ad : nullptr; }

  void SetInterstitialAvailable(bool available) { _interstitialAvailable = available; }
  void SetRewardedVideoAvailable(bool available) { _rewardedAvailable = available; }
  // Ends the ad on screen and calls its completion with `completed`. False when none is shown.
  bool FinishAd(bool completed);

  const std::vector<std::string>& Calls() const { return _calls; }
  void ClearCalls() { _calls.clear(); }

private:
  void Show(AdKind kind, bool available, std::string_view placement, Completion onComplete);

  std::vector<std::string> _calls;
  bool _bannerShown = false;
  float _bannerHeight = 0;
  bool _interstitialAvailable = false;
  bool _rewardedAvailable = false;
  bool _showing = false;
  ShowingAd _ad;
  Completion _completion;
};

}  // namespace platform

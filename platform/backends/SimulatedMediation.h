#pragma once
// Mediation for the desktop player: a local, simulated ad network.
//
// Its clock is the engine's real (unscaled) time, advanced at the start of every frame while
// this backend is the installed one (Backends::SetMediation), so ads run on over a paused game.
// The clock runs from the backend's creation (from its first call when no engine ran then).
// Each ad kind becomes available its load delay after that start, and again its load delay
// after each ad of that kind ends. A shown ad stays on screen (CurrentAd, for the renderer's
// overlay) for its duration and then completes: an interstitial with true, a rewarded video
// with `rewardedWatchedToEnd`. Skip ends it early with false. Showing an ad that is not
// available, or while one is on screen, completes with false at once.

#include <string_view>

#include "platform/backends/Mediation.h"

namespace platform {

struct SimulatedAdNetworkSettings {
  bool interstitialEnabled = true;
  bool rewardedEnabled = true;
  float interstitialLoadSeconds = 3;
  float rewardedLoadSeconds = 5;
  float interstitialSeconds = 3;
  float rewardedSeconds = 6;
  bool rewardedWatchedToEnd = true;

  template <class V>
  void VisitFields(V& v) {
    v("interstitialEnabled", interstitialEnabled);
    v("rewardedEnabled", rewardedEnabled);
    v("interstitialLoadSeconds", interstitialLoadSeconds);
    v("rewardedLoadSeconds", rewardedLoadSeconds);
    v("interstitialSeconds", interstitialSeconds);
    v("rewardedSeconds", rewardedSeconds);
    v("rewardedWatchedToEnd", rewardedWatchedToEnd);
  }
};

class SimulatedMediation final : public IMediation {
public:
  explicit SimulatedMediation(SimulatedAdNetworkSettings settings = {});

  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerShown() const override { return _bannerShown; }
  float BannerBackgroundHeight() const override { return _bannerHeight; }
  void SetBannerBackgroundHeight(float pixels) override { _bannerHeight = pixels; }

  bool IsInterstitialAvailable() const override;
  bool IsRewardedVideoAvailable() const override;
  void ShowInterstitial(std::string_view placement, Completion onComplete) override;
  void ShowRewardedVideo(std::string_view placement, Completion onComplete) override;
  const ShowingAd* CurrentAd() const override;

  // Moves the network's clock on; completes an ad whose time is up.
  void Advance(double seconds);
  // Closes the ad on screen early; its completion gets false. False when none is shown.
  bool Skip();

  const SimulatedAdNetworkSettings& Settings() const { return _settings; }
  double Clock() const { return _clock; }

private:
  void EnsureClock() const;
  void Show(AdKind kind, std::string_view placement, Completion onComplete);
  void Finish(bool completed);

  SimulatedAdNetworkSettings _settings;
  double _clock = 0;
  double _interstitialReadyAt;
  double _rewardedReadyAt;
  bool _bannerShown = false;
  float _bannerHeight = 0;
  bool _showing = false;
  double _adStartedAt = 0;
  mutable ShowingAd _ad;
  Completion _completion;
};

}  // namespace platform

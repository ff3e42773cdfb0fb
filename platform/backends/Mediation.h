#pragma once
// Ad mediation: a banner at the bottom of the screen, interstitial ads and rewarded videos.
// Availability is polled. Showing a full-screen ad takes a completion callback that is called
// exactly once: true when the ad ran to its end (for a rewarded video: the reward is earned),
// false when it could not be shown or was cut short. The callback may come later, or at once
// inside the Show call when the ad cannot be shown.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class AdKind { Interstitial, Rewarded };

// The full-screen ad in progress, for a renderer that draws it as an overlay.
struct ShowingAd {
  AdKind kind = AdKind::Interstitial;
  std::string placement;
  float elapsed = 0;   // seconds since it started
  float duration = 0;  // its full length in seconds
};

class IMediation {
public:
  using Completion = std::function<void(bool completed)>;
  virtual ~IMediation() = default;

  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerShown() const = 0;
  // Height in pixels of the band kept free for the banner at the bottom of the screen.
  virtual float BannerBackgroundHeight() const = 0;
  virtual void SetBannerBackgroundHeight(float pixels) = 0;

  virtual bool IsInterstitialAvailable() const = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowInterstitial(std::string_view placement, Completion onComplete) = 0;
  virtual void ShowRewardedVideo(std::string_view placement, Completion onComplete) = 0;

  // The ad on screen now, or null. Valid until the next call on this backend.
  virtual const ShowingAd* CurrentAd() const { return nullptr; }
};

}  // namespace platform

#pragma once
// The advertising bridge over the publisher's mediation backend (QuorvelSDK::Advertisement).
//
// - Availability: interstitials and rewarded videos are polled every m_checkAdsAvailablityEvery
//   seconds; each change is logged ("[Interstitial] Available", "[Rewarded] Not Available", …)
//   and raised as an event.
// - Banner: shown m_showBannerAtStartDelay seconds after start-up; while it is shown the layout's
//   safe area keeps a band of dpi / 160 x 90 pixels clear at the bottom (AdsSafeArea). With
//   m_reserveBannerStripAtStart that band is kept from Initialize on, before the banner fills it,
//   so that the world and the screens do not move (under a finger) when it comes. A UA build
//   never touches the banner nor the band.
// - Automatic ads: while an interstitial is available, one is requested every
//   max(m_autoAdsEvery, the publisher's interstitial delay) seconds of game time, announced by the
//   countdown screen (AutoAdsMenu, or any AutoAdsCountdown in the scene) from
//   m_autoAdsCountdown + 0.5 seconds before. Coming back to the
//   app restarts the wait.
// ShowInterstitial and ShowRewardedVideo display nothing here and answer false at once, so an
// automatic ad completes at once and restarts its period; rewarded-video buttons show their
// videos through the backend themselves.
//
// Every bridge log line starts with "[TandryManager.Advertisement] " and is written only when the
// build's log switch is on (Development builds).

#include <functional>
#include <string>
#include <string_view>

#include "framework/app/Singleton.h"
#include "platform/base/Signal.h"
#include "platform/core/ObjectTemplates.h"

namespace framework::publisher {

// The publisher's constants (settings asset "QuorvelConstants").
struct QuorvelCustomConstants {
  int32_t InterstitialDelay = 30;
  int32_t BannerHeight = 90;
  template <class V>
  void VisitFields(V& v) {
    v("InterstitialDelay", InterstitialDelay);
    v("BannerHeight", BannerHeight);
  }
};

class Advertisement : public app::Singleton<Advertisement> {
public:
  static constexpr const char* LogPrefix = "[TandryManager.Advertisement] ";

  bool m_autoInitAtStart = true;
  float m_checkAdsAvailablityEvery = 2;
  bool m_showBannerAtStart = true;
  float m_showBannerAtStartDelay = 5;
  // Keep the banner's band clear from Initialize, while the banner is still to come.
  bool m_reserveBannerStripAtStart = true;
  bool m_autoAdsEnable = true;
  // The countdown screen's template (its root carries AutoAdsMenu); registered with the menu
  // manager when automatic ads are switched.
  platform::ObjectTemplate m_autoAdsMenuRef;
  std::string m_autoAdsPlacement = "AutoAds";
  int32_t m_autoAdsEvery = 30;
  bool m_autoAdsPreview = true;
  int32_t m_autoAdsCountdown = 5;
  bool m_autoAdsForceNoSleep = true;
  int32_t m_quorvelInterstitialDelay = 30;

  bool debugEnableLog = false;
  bool debugShowDebugger = false;
  bool debugNoAds = false;

  platform::Sink<>& OnBannerDisplayed = _onBannerDisplayed;

  platform::Sink<>& OnBannerNotDisplayed = _onBannerNotDisplayed;
  platform::Sink<>& OnInterstitialAvailable = _onInterstitialAvailable;
  platform::Sink<>& OnInterstitialNotAvailable = _onInterstitialNotAvailable;
  platform::Sink<>& OnInterstitialShow = _onInterstitialShow;
  platform::Sink<>& OnInterstitialHide = _onInterstitialHide;
  platform::Sink<>& OnRewardedVideoAvailable = _onRewardedVideoAvailable;
  platform::Sink<>& OnRewardedVideoNotAvailable = _onRewardedVideoNotAvailable;
  platform::Sink<>& OnRewardedShow = _onRewardedShow;
  platform::Sink<>& OnRewardedHide = _onRewardedHide;

  bool IsBannerDisplayed() const { return m_isBannerDisplayed; }
  bool IsRewardedVideoAvailable() const { return m_isRewardedVideoAvailable; }
  bool IsInterstitialAvailable() const { return m_isInterstitialAvailable; }
  bool DebugNoAds() const { return debugNoAds; }
  bool IsCountdownStarted() const { return m_isCountdownStarted; }
  bool AutoAds() const { return autoAds; }
  bool AutoAdsDisplayed() const { return autoAdsDisplayed; }
  static float LastAdsAt();

  void Initialize();
  void SetAutoAds(bool value);
  void ShowBanner(bool force);
  void HideBanner();
  void ShowInterstitial(std::string_view placement, std::function<void(bool)> callback);
  void ShowRewardedVideo(std::string_view placement, std::function<void(bool)> callback);
  void ProposeRewardedVideo(std::string_view) {}
  void ShowAdsIntegration() {}
  static float AdsTime();

private:
  void OnSingletonCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnApplicationFocus(bool focused) override;

  void CheckAvailability();
  void AutoAdsStep();
  void UpdateSafeArea();
  // Sets the SDK's banner background height to dpi / 160 x 90 and reports it as the band.
  void ReportBannerHeight();
  void Write(std::string_view message) const;

  bool m_isBannerDisplayed = false;
  bool m_isInterstitialAvailable = false;
  bool m_bIsInterstitialAvailable = false;
  bool m_isRewardedVideoAvailable = false;
  bool m_bIsRewardedVideoAvailable = false;
  bool m_isCountdownStarted = false;
  bool autoAds = false;
  bool autoAdsDisplayed = false;
  float m_lastCheckTime = 0;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<> _onBannerDisplayed;
  platform::Signal<> _onBannerNotDisplayed;
  platform::Signal<> _onInterstitialAvailable;
  platform::Signal<> _onInterstitialNotAvailable;
  platform::Signal<> _onInterstitialShow;
  platform::Signal<> _onInterstitialHide;
  platform::Signal<> _onRewardedVideoAvailable;
  platform::Signal<> _onRewardedVideoNotAvailable;
  platform::Signal<> _onRewardedShow;
  platform::Signal<> _onRewardedHide;
};

}  // namespace framework::publisher

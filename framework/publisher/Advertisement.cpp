/*
 * Runs the ad schedule from the per-frame update: availability is polled at intervals, and the
 * polled interstitial flag lets AutoAdsStep start the countdown and request an ad. Initialize sets
 * the clocks both depend on and arranges the first banner. The time of the last ad is static
 * state, moved forward by Initialize, by regained focus and by the callback of an automatic ad.
 * Unless debugNoAds is set, showing or hiding the banner ends in UpdateSafeArea, which passes the
 * band on to the SDK and to AdsSafeArea.
 */
#include "framework/publisher/Advertisement.h"

#include "framework/app/BuildSetting.h"
#include "framework/app/FrameworkSettings.h"
#include "framework/publisher/AdsSafeArea.h"
#include "framework/publisher/AutoAdsCountdown.h"
#include "framework/publisher/AutoAdsMenu.h"
#include "framework/publisher/QuorvelSDK.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticResets.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Invoke.h"

namespace framework::publisher {
namespace {

struct AdsState {
  float lastAdsAt = 0;
  int showAdsEvery = 30;
  bool autoAdsForceNoSleep = true;
};

// A function-local static is built on first use, so it exists whichever static initializer asks
// for it first.
AdsState& AdsStatics() {
  static AdsState state;
  return state;
}

// Puts back the same defaults as the AdsState initializers; the two lists must be changed
// together.
const bool s_reset = platform::StaticResets::Register([] {
  AdsStatics().lastAdsAt = 0;
  AdsStatics().showAdsEvery = 30;
  AdsStatics().autoAdsForceNoSleep = true;
});

void SetSleepTimeout(int timeout) {
  if (platform::Engine* engine = platform::Engine::Current()) engine->SetSleepTimeout(timeout);
}

}  // namespace

float Advertisement::LastAdsAt() { return AdsStatics().lastAdsAt; }
float Advertisement::AdsTime() { return platform::Time::time(); }

void Advertisement::Write(std::string_view message) const {
  if (debugEnableLog) platform::Log::Info(std::string(LogPrefix) + std::string(message));
}

void Advertisement::OnSingletonCreate() {
  // Copied before the early return below, so the sleep choice applies even when there is no build
  // setting.
  AdsStatics().autoAdsForceNoSleep = m_autoAdsForceNoSleep;
  [[maybe_unused]] const bool buildSettingRegistered = app::BuildSetting::Registered();
  const app::BuildSetting* build = app::BuildSetting::Instance();
  if (!build) return;
  // The build type overrides the debug switches set on the component; without a build setting they
  // stay as configured.
  switch (build->buildType) {
    case app::BuildTypes::Development:
      debugEnableLog = true;
      debugNoAds = false;
      break;
    case app::BuildTypes::UA:
      debugEnableLog = false;
      debugNoAds = true;
      break;
    case app::BuildTypes::SoftLaunch:
    case app::BuildTypes::Launch:
      debugEnableLog = false;
      debugNoAds = false;
      break;
  }
}

void Advertisement::OnStart() {
  if (m_autoInitAtStart) Initialize();
}

void Advertisement::Initialize() {
  // The constants asset, when it loads, replaces the component's own delay; otherwise that delay
  // stands.
  if (auto constants = platform::SettingsAssets::Load<QuorvelCustomConstants>("QuorvelConstants"))
    m_quorvelInterstitialDelay = constants->InterstitialDelay;
  const float now = AdsTime();
  AdsStatics().lastAdsAt = now;
  m_lastCheckTime = now;
  m_isCountdownStarted = false;
  if (m_showBannerAtStart) {
    // The banner's strip is kept clear from now on, so nothing on screen moves when it fills.
    if (m_reserveBannerStripAtStart && !debugNoAds) ReportBannerHeight();
    platform::Invoke(*this, m_showBannerAtStartDelay, [this] { ShowBanner(false); },
                     {.phase = platform::InvokePhase::Routines});
  }
  if (m_autoAdsEnable) SetAutoAds(true);
}

void Advertisement::OnUpdate() {
  const float now = AdsTime();
  if (now - m_lastCheckTime >= m_checkAdsAvailablityEvery) {
    CheckAvailability();
    m_lastCheckTime = now;
  }
  AutoAdsStep();
}

void Advertisement::CheckAvailability() {
  platform::IMediation& sdk = QuorvelSDK::Advertisement();
  m_bIsInterstitialAvailable = sdk.IsInterstitialAvailable();
  // Events are raised on a change only; both flags start false, so a first poll that finds no ad
  // raises nothing.
  if (m_bIsInterstitialAvailable != m_isInterstitialAvailable) {
    m_isInterstitialAvailable = m_bIsInterstitialAvailable;
    Write(m_isInterstitialAvailable ? "[Interstitial] Available" : "[Interstitial] Not Available");
    (m_isInterstitialAvailable ? _onInterstitialAvailable : _onInterstitialNotAvailable).Raise();
  }
  m_bIsRewardedVideoAvailable = sdk.IsRewardedVideoAvailable();
  if (m_bIsRewardedVideoAvailable != m_isRewardedVideoAvailable) {
    m_isRewardedVideoAvailable = m_bIsRewardedVideoAvailable;
    Write(m_isRewardedVideoAvailable ? "[Rewarded] Available" : "[Rewarded] Not Available");
    (m_isRewardedVideoAvailable ? _onRewardedVideoAvailable : _onRewardedVideoNotAvailable).Raise();
  }
}

void Advertisement::AutoAdsStep() {
  // Both switches must be on: m_autoAdsEnable is the configured one, autoAds the one SetAutoAds
  // changes at run time.
  if (!m_autoAdsEnable || !autoAds || autoAdsDisplayed || !m_isInterstitialAvailable) return;
  const float now = AdsTime();
  const float period = static_cast<float>(std::max(m_autoAdsEvery, m_quorvelInterstitialDelay));
  // With the last ad at 100, a period of 30 and a countdown of 5, the countdown starts after 124.5
  // and the ad is requested after 130.
  const float countdownAt = AdsStatics().lastAdsAt + period - static_cast<float>(m_autoAdsCountdown) - 0.5f;
  if (m_autoAdsPreview && !m_isCountdownStarted && now > countdownAt) {
    Write(platform::Format::Float(now - countdownAt));
    m_isCountdownStarted = true;
    if (AutoAdsCountdown* countdown = AutoAdsCountdown::Instance()) countdown->Init(m_autoAdsCountdown);
  }
  if (now > AdsStatics().lastAdsAt + period) {
    // Set before the request because ShowInterstitial calls back before it returns; set
    // afterwards, the flag would stay true and block later automatic ads.
    autoAdsDisplayed = true;
    platform::Ref<Advertisement> self(this);
    ShowInterstitial(m_autoAdsPlacement, [self](bool) {
      Advertisement* ads = self.Get();
      if (!ads) return;
      ads->autoAdsDisplayed = false;
      ads->m_isCountdownStarted = false;
      AdsStatics().lastAdsAt = AdsTime();
    });
  }
}

void Advertisement::OnApplicationFocus(bool focused) {
  if (focused) AdsStatics().lastAdsAt = AdsTime();
}

void Advertisement::SetAutoAds(bool value) {
  if (!m_autoAdsMenuRef.name.empty()) {
    if (menus::MenuManager* manager = menus::MenuManager::Instance()) manager->RegisterNewMenuTemplate(m_autoAdsMenuRef);
    AutoAdsMenu::UseAsCountdownScreen();
  }
  autoAds = value;
  // Turning ads on without the no-sleep option leaves the current timeout as it is.
  if (!value) SetSleepTimeout(app::kSleepTimeoutSystemSetting);
  else if (AdsStatics().autoAdsForceNoSleep) SetSleepTimeout(app::kSleepTimeoutNeverSleep);
}

void Advertisement::ShowBanner(bool force) {
  if (debugNoAds) return;
  // `force` repeats the SDK call for a banner already marked as shown; the flag records the
  // request, not a confirmation from the SDK.
  if (!m_isBannerDisplayed || force) {
    Write("[Banner] Show");
    QuorvelSDK::Advertisement().ShowBanner();
    m_isBannerDisplayed = true;
  }
  UpdateSafeArea();
}

void Advertisement::HideBanner() {
  if (debugNoAds) return;
  if (m_isBannerDisplayed) {
    Write("[Banner] Hide");
    QuorvelSDK::Advertisement().HideBanner();
    m_isBannerDisplayed = false;
  }
  UpdateSafeArea();
}

void Advertisement::UpdateSafeArea() {
  platform::IMediation& sdk = QuorvelSDK::Advertisement();
  if (!m_isBannerDisplayed) {
    Write("[Banner] Hidden");
    _onBannerNotDisplayed.Raise();
    sdk.SetBannerBackgroundHeight(0);  // no band kept for it either
    AdsSafeArea::AdsHeightChanged(0);
    return;
  }
  Write("[Banner] Shown");
  _onBannerDisplayed.Raise();
  // The SDK's present height is reported first and the computed one right after, so listeners hear
  // two reports and the second stands.
  AdsSafeArea::AdsHeightChanged(sdk.BannerBackgroundHeight());
  ReportBannerHeight();
}

void Advertisement::ReportBannerHeight() {
  // The renderer draws at the screen's own resolution: the rendering-to-native ratio is 1.
  const float dpi = platform::Input::Dpi() > 0 ? platform::Input::Dpi() : 160.0f;
  // At 320 dpi the band is 180 pixels; an unknown dpi counts as 160 and gives 90.
  const float height = dpi / 160.0f * 90.0f;
  QuorvelSDK::Advertisement().SetBannerBackgroundHeight(height);
  AdsSafeArea::AdsHeightChanged(height);
}

void Advertisement::ShowInterstitial(std::string_view, std::function<void(bool)> callback) {
  if (callback) callback(false);
}

void Advertisement::ShowRewardedVideo(std::string_view, std::function<void(bool)> callback) {
  if (callback) callback(false);
}

}  // namespace framework::publisher

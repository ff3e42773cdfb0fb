/*
 * Exercises the advertisement component and the widgets around it against a recording mediation
 * backend. A test picks the build type, creates the objects, sets what the backend reports as
 * available and steps game time; it then checks the calls recorded by the backend, the log, the
 * events raised and the state of the widgets. Availability is polled, so a change at the backend
 * shows up only after time has passed. Auto ads are timed from the static LastAdsAt, which is why
 * those tests measure from it instead of from zero.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/app/BuildSetting.h"
#include "framework/publisher/AdsSafeArea.h"
#include "framework/publisher/Advertisement.h"
#include "framework/publisher/AutoAdsCountdown.h"
#include "framework/publisher/ButtonYesNoRewarded.h"
#include "framework/publisher/LoadingAdsBackground.h"
#include "framework/publisher/RewardedButtonSwitchSprite.h"
#include "framework/publisher/RewardedVideoButton.h"
#include "platform/backends/Backends.h"
#include "platform/backends/RecordingMediation.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "testkit/EngineTest.h"

using namespace framework::publisher;
using framework::app::BuildTypes;

namespace {

class AdvertisementTest : public testkit::EngineTest {
protected:
  // Each test here that creates an Advertisement sets the build first, since the build type
  // decides whether banners and logging happen at all.
  void SetBuild(BuildTypes type) {
    auto build = std::make_shared<framework::app::BuildSetting>();
    build->buildType = type;
    build->Initialize();
  }
  Advertisement& MakeAds() {
    auto& object = Create("Advertisement");
    return object.AddComponent<Advertisement>();
  }
  // The component sits on the parent of the panel, so hiding the panel leaves the countdown's own
  // object active and able to show it again.
  AutoAdsCountdown& MakeCountdown() {
    auto& object = Create("AutoAdsMenu");
    auto& panel = object.CreateChild("Panel");
    auto& countdown = object.AddComponent<AutoAdsCountdown>();
    countdown.m_timer = &panel.AddComponent<platform::Text>();
    countdown.panel = &panel;
    panel.SetActive(false);
    return countdown;
  }
  platform::RecordingMediation& Sdk() { return *platform::Backends::RecordedMediation(); }
  // Compares whole call strings, so an ad with a placement is counted only under its full text,
  // such as "ShowRewardedVideo:Revive".
  int Count(const std::string& call) {
    int n = 0;
    for (const auto& c : Sdk().Calls()) n += c == call;
    return n;
  }
  // Steps until the game time passes `t`.
  void StepTo(double t) {
    while (platform::Time::TimeAsDouble() < t) Step();
  }
};

}  // namespace

TEST_F(AdvertisementTest, AvailabilityIsPolledAndEachChangeIsLoggedAndRaised) {
  SetBuild(BuildTypes::Development);
  Advertisement& ads = MakeAds();
  ads.m_showBannerAtStart = false;
  int available = 0, gone = 0;
  ads.OnRewardedVideoAvailable.Subscribe([&] { ++available; });
  ads.OnRewardedVideoNotAvailable.Subscribe([&] { ++gone; });
  Sdk().SetInterstitialAvailable(true);
  Sdk().SetRewardedVideoAvailable(true);
  // The backend has had both ads since the start, yet the component must not know before its poll
  // at about 2 s.
  StepTo(1.9);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  StepTo(2.1);
  EXPECT_TRUE(ads.IsInterstitialAvailable());
  EXPECT_TRUE(log().Contains("[TandryManager.Advertisement] [Interstitial] Available"));
  EXPECT_TRUE(log().Contains("[TandryManager.Advertisement] [Rewarded] Available"));
  Sdk().SetRewardedVideoAvailable(false);
  StepTo(6.1);
  EXPECT_TRUE(log().Contains("[TandryManager.Advertisement] [Rewarded] Not Available"));
  // Both states lasted for seconds and still raised one event each: the events mark changes, not
  // polls.
  EXPECT_EQ(available, 1);
  EXPECT_EQ(gone, 1);
}

TEST_F(AdvertisementTest, TheBannerComesAfterStartUpAndKeepsItsHeightClear) {
  SetBuild(BuildTypes::Development);
  // Set before the banner comes, as its height in pixels is worked out from the dpi.
  platform::Input::SetDpi(320);
  Advertisement& ads = MakeAds();
  int shown = 0;
  ads.OnBannerDisplayed.Subscribe([&] { ++shown; });
  StepTo(4.9);
  EXPECT_EQ(Count("ShowBanner"), 0);
  StepTo(5.1);
  EXPECT_EQ(Count("ShowBanner"), 1);
  EXPECT_TRUE(ads.IsBannerDisplayed());
  EXPECT_FLOAT_EQ(AdsSafeArea::Height(), 180);  // 320 / 160 x 90
  EXPECT_FLOAT_EQ(Sdk().BannerBackgroundHeight(), 180);
  EXPECT_TRUE(log().Contains("[TandryManager.Advertisement] [Banner] Shown"));
  ads.ShowBanner(false);  // already shown: the safe area only
  EXPECT_EQ(Count("ShowBanner"), 1);
  // The repeated call reached no backend but still raised the event, so listeners must cope with
  // hearing it for a banner already on screen. Passing true makes a second backend call even so.
  EXPECT_EQ(shown, 2);
  ads.ShowBanner(true);
  EXPECT_EQ(Count("ShowBanner"), 2);
  ads.HideBanner();
  EXPECT_EQ(Count("HideBanner"), 1);
  EXPECT_FLOAT_EQ(AdsSafeArea::Height(), 0);
  EXPECT_TRUE(log().Contains("[TandryManager.Advertisement] [Banner] Hidden"));
}

TEST_F(AdvertisementTest, AUaBuildNeverTouchesTheBannerNorLogs) {
  SetBuild(BuildTypes::UA);
  Advertisement& ads = MakeAds();
  int heightReports = 0;
  AdsSafeArea::onAdsHeightChanged().Subscribe([&](float) { ++heightReports; });
  // Runs past the 5 s at which a Development build shows its banner. The explicit calls that
  // follow must be ignored as well, down to the height event.
  StepTo(6);
  ads.ShowBanner(true);
  ads.HideBanner();
  EXPECT_TRUE(Sdk().Calls().empty());
  EXPECT_EQ(heightReports, 0);
  EXPECT_FALSE(log().Contains("[TandryManager.Advertisement]"));
}

// Both times are in seconds after the last ad. The countdown starts 5.5 s before the ad is due: 30
// - 5.5 = 24.5 and 45 - 5.5 = 39.5.
struct AutoAdsCase {
  int interstitialDelay;
  double countdownAt;
  double adAt;
};

class AutoAdsMoments : public AdvertisementTest, public ::testing::WithParamInterface<AutoAdsCase> {};

TEST_P(AutoAdsMoments, CountdownAndAdRequestComeOnTime) {
  const AutoAdsCase c = GetParam();
  auto constants = std::make_shared<QuorvelCustomConstants>();
  constants->InterstitialDelay = c.interstitialDelay;
  // Registered before any component is created, so that the delay under test is in place whenever
  // they look it up.
  platform::SettingsAssets::Register("QuorvelConstants", constants);
  SetBuild(BuildTypes::Development);
  AutoAdsCountdown& countdown = MakeCountdown();
  Advertisement& ads = MakeAds();
  ads.m_showBannerAtStart = false;
  Sdk().SetInterstitialAvailable(true);
  Step();
  // The reference point for the times below, read after the first frame; the checks allow 0.05 s
  // either side of each moment.
  const double start = Advertisement::LastAdsAt();

  StepTo(start + c.countdownAt - 0.05);
  EXPECT_FALSE(ads.IsCountdownStarted());
  EXPECT_FALSE(countdown.panel->ActiveSelf());
  StepTo(start + c.countdownAt + 0.05);
  EXPECT_TRUE(ads.IsCountdownStarted());
  EXPECT_TRUE(countdown.panel->ActiveSelf());
  EXPECT_EQ(countdown.m_timer->GetText(), "5");
  StepTo(start + c.countdownAt + 1.1);
  EXPECT_EQ(countdown.m_timer->GetText(), "4");

  StepTo(start + c.adAt - 0.05);
  // The countdown alone must not move the reference; only the ad itself starts a new period.
  EXPECT_EQ(Advertisement::LastAdsAt(), start);
  StepTo(start + c.adAt + 0.05);
  // The bridge shows nothing: the ad completes at once and the next period starts.
  EXPECT_NEAR(Advertisement::LastAdsAt(), start + c.adAt, 0.05);
  EXPECT_FALSE(ads.IsCountdownStarted());
  EXPECT_FALSE(ads.AutoAdsDisplayed());
  StepTo(start + c.adAt + 0.6);
  // One number a second from 5 reaches 0 after five seconds, half a second before the ad is due.
  EXPECT_FALSE(countdown.panel->ActiveSelf());  // counted down to 0 and hidden
  EXPECT_EQ(countdown.m_timer->GetText(), "0");
}

INSTANTIATE_TEST_SUITE_P(Delays, AutoAdsMoments,
                         ::testing::Values(AutoAdsCase{30, 24.5, 30}, AutoAdsCase{45, 39.5, 45}));

TEST_F(AdvertisementTest, ComingBackToTheAppRestartsTheWaitAndNoInterstitialPausesIt) {
  SetBuild(BuildTypes::Launch);
  Advertisement& ads = MakeAds();
  ads.m_showBannerAtStart = false;
  StepTo(20);
  // Regaining focus moves the reference to 20 s, so a player who returns to the app is not met by
  // an ad that fell due meanwhile.
  engine().NotifyApplicationFocus(true);
  EXPECT_NEAR(Advertisement::LastAdsAt(), 20, 0.05);
  StepTo(50);
  EXPECT_FALSE(ads.IsCountdownStarted());  // no interstitial available: nothing happens
  // 30 s after the return the reference is still 20: without an interstitial the period is not
  // used up, it just waits.
  EXPECT_NEAR(Advertisement::LastAdsAt(), 20, 0.05);
  EXPECT_EQ(engine().SleepTimeout(), -1);  // auto ads keep the screen awake
  ads.SetAutoAds(false);
  EXPECT_EQ(engine().SleepTimeout(), -2);
}

namespace {

// Adds nothing of its own, so the test sees the behaviour of RewardedButtonSwitchSprite alone.
class TestRewardedButton : public RewardedButtonSwitchSprite {};

}  // namespace

TEST_F(AdvertisementTest, RewardedSpriteButtonFollowsAvailabilityWithATickingSpinner) {
  SetBuild(BuildTypes::Development);
  Advertisement& ads = MakeAds();
  ads.m_showBannerAtStart = false;
  auto& object = Create("Rewarded");
  // Kept inactive until the button, image and sprites are assigned, because the first look of the
  // icon is decided on activation.
  object.SetActive(false);
  auto& button = object.AddComponent<platform::Button>();
  auto& icon = object.CreateChild("Icon").AddComponent<platform::Image>();
  auto& rewarded = object.AddComponent<TestRewardedButton>();
  rewarded.button = &button;
  rewarded.image = &icon;
  rewarded.spriteVideoAvailable = "video";
  rewarded.spriteVideoNotAvailable = "spinner";
  rewarded.rotateVideoNotAvailable = true;
  object.SetActive(true);
  EXPECT_EQ(icon.SpriteName(), "spinner");
  EXPECT_FALSE(button.Interactable());
  // A full turn a second gives 0.3 x 360 = 108 degrees; the icon jumps in ticks and so still shows
  // the last one reached.
  StepSeconds(0.3);  // 108 degrees: the 90 degree tick
  EXPECT_NEAR(icon.transform().LocalEulerAngles().z, 90, 0.5);
  Sdk().SetRewardedVideoAvailable(true);
  StepTo(2.1);
  EXPECT_EQ(icon.SpriteName(), "video");
  EXPECT_TRUE(button.Interactable());
  // The spinner's rotation must be undone when the sprite changes, or the video icon would stay
  // tilted.
  EXPECT_NEAR(icon.transform().LocalEulerAngles().z, 0, 0.01);
  std::vector<bool> results;
  rewarded.OnClickAfterRewarded.Subscribe([&](bool r) { results.push_back(r); });
  rewarded.OnClick();
  // A video that was not shown still reports back, with false, so the caller is not left waiting
  // for an answer.
  EXPECT_EQ(results, std::vector<bool>{false});  // the bridge shows nothing
}

TEST_F(AdvertisementTest, RewardedVideoButtonWaitsForAVideoAndPlaysIt) {
  // No Advertisement is created here: this button follows the backend's availability by itself.
  auto& object = Create("RV");
  object.SetActive(false);
  auto& button = object.AddComponent<platform::Button>();
  auto& ready = object.CreateChild("Ready");
  auto& fetching = object.CreateChild("Fetching");
  auto& rv = object.AddComponent<RewardedVideoButton>();
  rv._placementName = "Revive";
  rv._readyObject = &ready;
  rv._fetchingObject = &fetching;
  object.SetActive(true);
  EXPECT_FALSE(rv.IsReady());
  EXPECT_FALSE(button.Interactable());
  EXPECT_TRUE(fetching.ActiveSelf());
  EXPECT_FALSE(ready.ActiveSelf());
  Sdk().SetRewardedVideoAvailable(true);
  StepSeconds(0.8);
  EXPECT_TRUE(rv.IsReady());
  EXPECT_TRUE(button.Interactable());
  EXPECT_TRUE(ready.ActiveSelf());
  int successes = 0;
  rv.OnRvSuccess.Subscribe([&] { ++successes; });
  button.onClick.Invoke();
  // Locked while the ad runs, which keeps a second tap from requesting another one.
  EXPECT_FALSE(button.Interactable());
  EXPECT_EQ(Count("ShowRewardedVideo:Revive"), 1);
  Sdk().FinishAd(true);
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(rv.IsReady());  // still available: ready again at once

  // In free mode the click succeeds directly: the success count rises to 2 while the number of
  // backend calls stays at 1.
  rv.SetFreeRvMode(true);
  button.onClick.Invoke();
  EXPECT_EQ(successes, 2);
  EXPECT_EQ(Count("ShowRewardedVideo:Revive"), 1);
}

TEST_F(AdvertisementTest, TheNoButtonAppearsAfterItsDelayAndTheLoadingBackgroundCallsBackOnClose) {
  auto& panel = Create("YesNo");
  panel.SetActive(false);
  auto& noButton = panel.CreateChild("No");
  auto& group = noButton.AddComponent<platform::AlphaGroup>();
  auto& yesNo = panel.AddComponent<ButtonYesNoRewarded>();
  yesNo.noButtonAlphaGroup = &group;
  panel.SetActive(true);
  EXPECT_EQ(group.Alpha(), 0);
  // While invisible the button must neither react nor block touches, or a tap on empty space would
  // count as a no.
  EXPECT_FALSE(group.Interactable());
  EXPECT_FALSE(group.BlocksRaycasts());
  StepSeconds(0.9);
  EXPECT_EQ(group.Alpha(), 0);
  // The delay ends after 0.9 s at the earliest, and by 1.3 s the button is fully visible and
  // usable.
  StepSeconds(0.4);
  EXPECT_FLOAT_EQ(group.Alpha(), 1);
  EXPECT_TRUE(group.Interactable());
  EXPECT_TRUE(group.BlocksRaycasts());
  int noes = 0;
  yesNo.OnNo.Subscribe([&] { ++noes; });
  yesNo.ClickNo();
  EXPECT_EQ(noes, 1);

  auto& background = Create("Loading").AddComponent<LoadingAdsBackground>();
  int closed = 0;
  // The callback is good for one close. Closing again without a new Activate must not call it a
  // second time.
  background.Activate([&] { ++closed; });
  background.ButtonClose();
  background.ButtonClose();  // the callback was dropped
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(background.sceneObject().ActiveSelf());
}

/*
 * Tests two ad backends: one simulates loading and showing ads over time, the other records calls
 * and ends an ad when the test says so. In the simulated tests, Install puts the backend into the
 * Backends slot and StepSeconds moves time on, which drives the load delays, show durations and
 * completions. Both report the outcome through a callback taking a bool, and the tests keep those
 * values to check when it runs and with what result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/backends/Backends.h"
#include "platform/backends/RecordingMediation.h"
#include "platform/backends/SimulatedMediation.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class SimulatedMediationTest : public testkit::EngineTest {
protected:
  // The slot takes ownership, so the reference is taken before the move and must not be used once
  // the slot holds another backend.
  SimulatedMediation& Install(SimulatedAdNetworkSettings settings) {
    auto sim = std::make_unique<SimulatedMediation>(settings);
    SimulatedMediation& ref = *sim;
    Backends::SetMediation(std::move(sim));
    return ref;
  }
  // The four times all differ, so mixing up the two kinds, or a load time with a show time, shows
  // in the results.
  static SimulatedAdNetworkSettings Settings() {
    SimulatedAdNetworkSettings s;
    s.interstitialLoadSeconds = 2;
    s.interstitialSeconds = 3;
    s.rewardedLoadSeconds = 1;
    s.rewardedSeconds = 5;
    return s;
  }
};

TEST_F(SimulatedMediationTest, AvailabilityFollowsTheLoadDelayInRealTime) {
  SimulatedMediation& ads = Install(Settings());
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  engine().time().timeScale = 0;  // a paused game does not stop the network
  // One second covers the rewarded load time of 1 but not the interstitial load time of 2.
  StepSeconds(1.0);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  StepSeconds(1.0);
  EXPECT_TRUE(ads.IsInterstitialAvailable());
}

TEST_F(SimulatedMediationTest, InterstitialShowsForItsDurationThenCompletesAndReloads) {
  SimulatedMediation& ads = Install(Settings());
  StepSeconds(2.0);
  std::vector<bool> results;
  // The callback holds the vector by reference, so the vector must outlive each step that can
  // finish the ad.
  ads.ShowInterstitial("AutoAds", [&](bool completed) { results.push_back(completed); });

  ASSERT_NE(ads.CurrentAd(), nullptr);
  EXPECT_EQ(ads.CurrentAd()->placement, "AutoAds");
  EXPECT_EQ(ads.CurrentAd()->duration, 3.0f);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "one full-screen ad at a time";

  StepSeconds(1.5);
  EXPECT_NEAR(ads.CurrentAd()->elapsed, 1.5f, 1e-3f);
  EXPECT_TRUE(results.empty());
  // The two steps of 1.5 add up to the duration of 3, which runs the completion and clears the
  // current ad.
  StepSeconds(1.5);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(ads.CurrentAd(), nullptr);

  // The next load counts from the end of the ad, not from its start: 3 seconds have passed since
  // the show began, more than the load time of 2, and still nothing is available.
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  StepSeconds(2.0);
  EXPECT_TRUE(ads.IsInterstitialAvailable());
}

TEST_F(SimulatedMediationTest, UnavailableBusyOrSkippedAdsCompleteWithFalse) {
  SimulatedAdNetworkSettings settings = Settings();
  settings.rewardedWatchedToEnd = false;
  SimulatedMediation& ads = Install(settings);
  std::vector<bool> results;
  auto record = [&](bool completed) { results.push_back(completed); };

  ads.ShowInterstitial("early", record);  // not loaded yet
  EXPECT_EQ(results, std::vector<bool>{false});

  // After 2 seconds both kinds are loaded, so the second show below is refused because an ad is
  // running, not because it is missing.
  StepSeconds(2.0);
  ads.ShowRewardedVideo("Revive", record);
  ads.ShowInterstitial("busy", record);
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  StepSeconds(5.0);
  EXPECT_EQ(results, (std::vector<bool>{false, false, false})) << "the viewer closed the video early";

  // The rewarded ad needs its load time of 1 again before it can be shown a second time.
  StepSeconds(1.0);
  ads.ShowRewardedVideo("Revive", record);
  // Skipping ends the running ad and calls its completion at once. With no ad left, the next Skip
  // returns false and calls nothing.
  EXPECT_TRUE(ads.Skip());
  EXPECT_EQ(results.size(), 4u);
  EXPECT_FALSE(ads.Skip());
  // Ten seconds is longer than the 5 the skipped video would have run, so a timer left behind
  // would add a fifth result.
  StepSeconds(10);
  EXPECT_EQ(results.size(), 4u) << "each completion is called exactly once";
}

TEST_F(SimulatedMediationTest, DisabledKindIsNeverAvailable) {
  SimulatedAdNetworkSettings settings = Settings();
  settings.rewardedEnabled = false;
  SimulatedMediation& ads = Install(settings);
  StepSeconds(10);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  EXPECT_TRUE(ads.IsInterstitialAvailable());
}

TEST_F(SimulatedMediationTest, BannerStateAndHeight) {
  SimulatedMediation& ads = Install(Settings());
  ads.ShowBanner();
  ads.SetBannerBackgroundHeight(183.375f);
  EXPECT_TRUE(ads.IsBannerShown());
  EXPECT_EQ(ads.BannerBackgroundHeight(), 183.375f);
  ads.HideBanner();
  EXPECT_FALSE(ads.IsBannerShown());
}

class RecordingMediationTest : public testkit::EngineTest {};

TEST_F(RecordingMediationTest, RecordsCallsAndCompletesWhenTheTestSays) {
  RecordingMediation* ads = Backends::RecordedMediation();
  ASSERT_NE(ads, nullptr);
  // Empty means the callback has not run, which a plain bool could not tell apart from a false
  // result.
  std::optional<bool> result;
  ads->ShowInterstitial("AutoAds", [&](bool completed) { result = completed; });
  EXPECT_EQ(result, false) << "nothing is available until the test says so";

  result.reset();
  ads->SetRewardedVideoAvailable(true);
  ads->ShowRewardedVideo("Revive", [&](bool completed) { result = completed; });
  EXPECT_FALSE(result.has_value());
  ASSERT_NE(ads->CurrentAd(), nullptr);
  EXPECT_EQ(ads->CurrentAd()->kind, AdKind::Rewarded);
  EXPECT_TRUE(ads->FinishAd(true));
  EXPECT_EQ(result, true);
  // With no ad running there is nothing to finish, so the second call returns false.
  EXPECT_FALSE(ads->FinishAd(true));

  ads->ShowBanner();
  // The refused interstitial is listed too, while the calls that steer the recorder, such as
  // FinishAd, are not.
  EXPECT_EQ(ads->Calls(), (std::vector<std::string>{"ShowInterstitial:AutoAds", "ShowRewardedVideo:Revive", "ShowBanner"}));
}

}  // namespace

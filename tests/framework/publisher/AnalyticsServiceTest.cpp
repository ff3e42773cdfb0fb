/*
 * Checks which analytics events the game sends, in what order and under which names, using a
 * recording backend and, in one test, a JSON lines file. AnalyticsService reads the level counter
 * through PlayerRecordLink and builds progression strings from it, with the level time as the last
 * part of end events. Analytics hands out level and step objects whose chained calls send their
 * own events. The remaining tests cover session time and saving when the app is paused or quits.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "framework/app/FrameworkSettings.h"
#include "framework/publisher/Analytics.h"
#include "framework/publisher/AnalyticsService.h"
#include "framework/publisher/AnalyticsTime.h"
#include "framework/publisher/PlayerRecordLink.h"
#include "framework/publisher/UserTracker.h"
#include "platform/backends/Backends.h"
#include "platform/backends/JsonLinesAnalytics.h"
#include "platform/backends/RecordingAnalytics.h"
#include "platform/base/Format.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/SettingsAssets.h"
#include "testkit/EngineTest.h"

using namespace framework::publisher;
using platform::AnalyticsEvent;

namespace {

class AnalyticsServiceTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Both callbacks read the fixture's members when called, so a test may change levelToLoad at
    // any point before the event. The counter is 0-based while the progression strings start at
    // 0001.
    PlayerRecordLink::Link([this] { return levelToLoad; }, [this] { ++saves; });
  }
  platform::RecordingAnalytics& Recorded() { return *platform::Backends::RecordedAnalytics(); }
  int32_t levelToLoad = 0;
  int saves = 0;
};

}  // namespace

TEST_F(AnalyticsServiceTest, LevelStartAndEndSendTheProgressionStringsWithTheDurationInHundredths) {
  AnalyticsService::StartAnalytics();
  EXPECT_TRUE(AnalyticsService::IsAnalyticsStarted());
  AnalyticsService::OnLevelStart();
  StepSeconds(42.5);
  // Read just before the success event with no step between, so the value can be compared exactly
  // with the one sent: about 42.5 s becomes about 4250.
  const float duration = AnalyticsService::GetCurrentLevelTime();
  AnalyticsService::OnLevelSuccess();
  StepSeconds(1);
  AnalyticsService::OnLevelFail();  // no new start: measured from the same start

  const auto names = Recorded().DesignEventNames();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "customProgression:start:0001:0001");
  EXPECT_EQ(names[1], "customProgression:success:0001:0001:" + platform::Format::Pattern(duration * 100.0, "0"));
  EXPECT_NEAR(duration, 42.5, 0.02);
  EXPECT_EQ(names[2].rfind("customProgression:fail:0001:0001:", 0), 0u);
  // The prefixes are 33 and 36 characters long, "success" being three longer than "fail"; what
  // remains is the duration. One second more gives a difference of about 100.
  EXPECT_NEAR(std::stod(names[2].substr(33)) - std::stod(names[1].substr(36)), 100, 2);

  const auto& events = Recorded().Events();
  // Each call sends a progression event first and a design event second, so indices 0, 2 and 4 are
  // the progression ones.
  ASSERT_EQ(events[0].kind, AnalyticsEvent::Kind::Progression);
  EXPECT_EQ(events[0].progression01, "Level_0000");  // the SDK level object of the 0-based counter
  EXPECT_EQ(events[2].status, platform::ProgressionStatus::Complete);
  EXPECT_EQ(events[4].status, platform::ProgressionStatus::Fail);
  EXPECT_FALSE(log().Contains("customProgression"));  // console logging is off by default
}

TEST_F(AnalyticsServiceTest, LevelNumbersHaveAtLeastFourDigitsAndTheTimerKeepsRunning) {
  // Counter 9999 is sent as 10000: the padding to four digits is a minimum and nothing is cut off.
  levelToLoad = 9999;
  AnalyticsService::OnLevelStart();
  EXPECT_EQ(Recorded().DesignEventNames().back(), "customProgression:start:10000:10000");
  StepSeconds(1);
  // Stopping fixes GetLevelDuration at 1 s, while GetCurrentLevelTime goes on counting from the
  // start and reaches 2 s.
  AnalyticsService::StopTimer();
  StepSeconds(1);
  EXPECT_NEAR(AnalyticsService::GetCurrentLevelTime(), 2, 0.05);
  EXPECT_NEAR(AnalyticsService::GetLevelDuration(), 1, 0.05);
  AnalyticsService::SendFpsTestEvent(58);
  EXPECT_EQ(Recorded().DesignEventNames().back(), "FPS_TEST:58");
}

TEST_F(AnalyticsServiceTest, ASuccessWithoutAStartStillSendsItsEvent) {
  StepSeconds(0.5);
  AnalyticsService::OnLevelSuccess();
  // One event rather than two: without a started level, the design event goes out but no
  // progression event precedes it.
  ASSERT_EQ(Recorded().Events().size(), 1u);
  EXPECT_EQ(Recorded().DesignEventNames()[0].rfind("customProgression:success:0001:0001:", 0), 0u);
}

TEST_F(AnalyticsServiceTest, EveryEventReachesTheJsonLinesFileWithItsName) {
  platform::Backends::SetAnalytics(std::make_unique<platform::JsonLinesAnalytics>());
  AnalyticsService::OnLevelStart();
  StepSeconds(1);
  AnalyticsService::OnLevelSuccess();
  // The backend is still in place while the file is read, so every line must already have been
  // written out when its event was sent.
  std::ifstream in(dataDir() / "analytics.jsonl");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    platform::json::Json json;
    ASSERT_TRUE(platform::json::Parse(line, json, nullptr)) << line;
    names.push_back(json["name"].get<std::string>());
  }
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "start:Level_0000");
  EXPECT_EQ(names[1], "customProgression:start:0001:0001");
  EXPECT_EQ(names[2], "complete:Level_0000");
  EXPECT_EQ(names[3].rfind("customProgression:success:0001:0001:", 0), 0u);
}

TEST_F(AnalyticsServiceTest, LevelAndStepEventsNameTheirEvents) {
  LevelEvent& level = Analytics::GetLevel(3, "boss");
  // The level number alone identifies the object. The later name "other" is ignored, and events
  // keep using "boss".
  EXPECT_EQ(&Analytics::GetLevel(3, "other"), &level);
  // SetWorld sends nothing itself but must come before Money and IncrementalUpgrade, whose event
  // names carry the world.
  level.CustomEvent("Open").ProgressionStart().Score(12).SetWorld(3).Money(5, 40).IncrementalUpgrade("Speed", 2);
  // GetStep returns the step, so the rest of this chain reports under Part_0002. That is why the
  // level's own failure needs a separate statement.
  level.PlayerPerformance("Accuracy", 0.5f).GetStep(2).CustomEvent("Boss", 1.5f).ProgressionComplete().Skip();
  level.ProgressionFailed();

  std::vector<std::string> sent;
  for (const AnalyticsEvent& e : Recorded().Events()) {
    if (e.kind == AnalyticsEvent::Kind::Design) sent.push_back("D " + e.name);
    else sent.push_back(std::string("P ") + platform::ProgressionStatusName(e.status) + " " + e.progression01 +
                        (e.progression02.empty() ? "" : " " + e.progression02));
  }
  // Starting or failing a level sends two progression events, one by number and one by name;
  // completing a step sends one. Completion and failure each add a Time event.
  const std::vector<std::string> expected{
      "D Level_0003:Open",
      "P start Level_0003",
      "P start LvlId_boss",
      "D Score:Level_0003",
      "D ClaimableMoney:3:World_0003",
      "D TotalMoney:3:World_0003",
      "D SpeedLvl:3:World_0003:2",
      "D PlayerPerformance:3:World_0003:Accuracy:0.5",
      "D Level_0003:Part_0002:Boss",
      "P complete Level_0003 Part_0002",
      "D Time:Level_0003:Part_0002",
      "D Skip:Level_0003:Part_0002",
      "P fail Level_0003",
      "P fail LvlId_boss",
      "D Time:Level_0003",
  };
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(Recorded().FindDesignEvent("TotalMoney:3:World_0003")->value, 40);
}

TEST_F(AnalyticsServiceTest, ConsoleLoggingFollowsTheAnalyticsSettings) {
  auto settings = std::make_shared<framework::app::FrameworkSettings>();
  // The framework settings refer to the analytics settings by name, so this string must equal the
  // one registered below.
  settings->_analyticsSettings = "TestAnalyticsSettings";
  auto analyticsSettings = std::make_shared<framework::app::AnalyticsSettings>();
  analyticsSettings->_logEventsSentInEditor = true;
  platform::SettingsAssets::Register("TestAnalyticsSettings", analyticsSettings);
  settings->Initialize();
  AnalyticsService::StartAnalytics();
  AnalyticsService::OnLevelStart();
  EXPECT_TRUE(log().Contains("[FRAMEWORK] Analytics started..."));
  EXPECT_TRUE(log().Contains("customProgression:start:0001:0001"));
}

TEST_F(AnalyticsServiceTest, AnalyticsTimeCountsAPauseAsOneSecond) {
  // Time moves only when the test changes this variable, so playtime does not depend on the speed
  // of the machine.
  double now = 0;
  AnalyticsTime::SetNowSource([&] { return now; });
  Create("AnalyticsTime").AddComponent<AnalyticsTime>();
  // This first step gives the component a starting point before the clock moves; ten steps of 0.1
  // s then add up to 1.0.
  Step();
  for (int i = 0; i < 10; ++i) {
    now += 0.1;
    Step();
  }
  EXPECT_NEAR(AnalyticsTime::SessionPlaytimeNow(), 1.0, 1e-4);
  // A gap of 30 s adds just 1 s, taking the session from 1.0 to 2.0.
  now += 30;  // the app was away
  Step();
  EXPECT_NEAR(AnalyticsTime::SessionPlaytimeNow(), 2.0, 1e-4);
}

TEST_F(AnalyticsServiceTest, UserTrackerSavesOnPauseAndQuitOnlyWhenAsked) {
  auto& object = Create("UserTracker");
  UserTracker& tracker = object.AddComponent<UserTracker>();
  std::vector<bool> activity;
  int quits = 0;
  tracker.OnUserActivityChange.Subscribe([&](bool a) { activity.push_back(a); });
  tracker.OnPlayerQuitApp.Subscribe([&] { ++quits; });
  engine().NotifyApplicationFocus(true);
  engine().NotifyApplicationPause(true);
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(tracker.IsUserActive);
  // The same pause that saved nothing before now saves once. Returning to the app saves nothing,
  // and quitting saves once more.
  tracker._autoSaveWhenAppLoseFocus = true;
  EXPECT_TRUE(UserTracker::AutoSaveWhenAppLoseFocus());
  engine().NotifyApplicationPause(false);
  EXPECT_EQ(saves, 0);
  StepSeconds(1);
  EXPECT_NEAR(tracker.ActivityDuration(), 1, 0.05);
  EXPECT_EQ(tracker.InactivityDuration(), 0);
  engine().NotifyApplicationPause(true);
  EXPECT_EQ(saves, 1);
  engine().NotifyApplicationQuit();
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(quits, 1);
  // Focus, pause, resume and pause give these four entries; the quit adds none, as the user was
  // already inactive.
  EXPECT_EQ(activity, (std::vector<bool>{true, false, true, false}));
}

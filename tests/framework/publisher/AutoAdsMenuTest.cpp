// The countdown screen of automatic ads as a screen of the menu manager, and the banner's band
// reaching the menu system's safe areas.

#include "framework/publisher/AutoAdsMenu.h"

#include <gtest/gtest.h>

#include "framework/app/BuildSetting.h"
#include "framework/menus/SafeArea.h"
#include "framework/publisher/Advertisement.h"
#include "framework/publisher/AutoAdsCountdown.h"
#include "platform/audio/Audio.h"
#include "platform/backends/Backends.h"
#include "platform/backends/RecordingMediation.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

using namespace framework::publisher;

namespace {

class AutoAdsMenuTest : public testkit::EngineTest {
protected:
  // Order matters for the tests: build type, screen size and the screen's template are in place
  // before the manager is created, and each test adds its Advertisement last.
  void SetUp() override {
    EngineTest::SetUp();
    auto build = std::make_shared<framework::app::BuildSetting>();
    build->buildType = framework::app::BuildTypes::Development;
    build->Initialize();
    platform::Input::SetScreenSize({540, 1170});
    platform::ObjectTemplates::Register("AutoAdsScreen", [](platform::SceneObject& root) {
      root.AddComponent<platform::Canvas>();
      root.AddComponent<platform::UiRect>();
      // The countdown gets no panel here, unlike in a bare scene, because the menu shows and hides
      // the whole screen.
      auto& countdown = root.AddComponent<AutoAdsCountdown>();
      countdown.m_timer = &root.CreateChild("Timer").AddComponent<platform::Text>();
      root.AddComponent<AutoAdsMenu>();
    });
    Create("MenuManager").AddComponent<framework::menus::MenuManager>();
  }
  Advertisement& MakeAds() {
    auto& ads = Create("Advertisement").AddComponent<Advertisement>();
    // Must equal the template name registered in SetUp; the first step then registers the screen
    // with the manager, as the log line confirms.
    ads.m_autoAdsMenuRef.name = "AutoAdsScreen";
    return ads;
  }
  // Stops at the first frame at or after t, so the time reached can overshoot slightly; the checks
  // leave a margin for this.
  void StepTo(double t) {
    while (platform::Time::TimeAsDouble() < t) Step();
  }
};

}  // namespace

TEST_F(AutoAdsMenuTest, TheCountdownScreenComesFromTheManagerOnTimeAndHidesAtZero) {
  Advertisement& ads = MakeAds();
  ads.m_showBannerAtStart = false;
  platform::Backends::RecordedMediation()->SetInterstitialAvailable(true);
  Step();
  EXPECT_TRUE(log().Contains("New menu prefab AutoAdsScreen registered successfully!"));
  const double start = Advertisement::LastAdsAt();
  // Each second counted down ticks, with the number it shows; the zero is the ad itself.
  std::vector<std::string> ticks;
  platform::audio::Audio::Get().onPlay.Subscribe([&](const platform::audio::SoundPlay& p) {
    AutoAdsMenu* menu = AutoAdsMenu::Instance();
    if (p.name == "tick" && p.accepted && menu) ticks.push_back(menu->Countdown()->m_timer->GetText());
  });
  for (int cycle = 0; cycle < 2; ++cycle) {
    const double base = cycle == 0 ? start : Advertisement::LastAdsAt();
    StepTo(base + 24.45);
    AutoAdsMenu* shownEarly = AutoAdsMenu::Instance();
    if (shownEarly) {
      EXPECT_FALSE(shownEarly->IsShownOrAlmost()) << cycle;
    }
    StepTo(base + 24.55);
    AutoAdsMenu* menu = AutoAdsMenu::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsShownOrAlmost()) << cycle;
    EXPECT_TRUE(menu->sceneObject().ActiveInHierarchy());
    platform::Text* timer = menu->Countdown()->m_timer.Get();
    EXPECT_EQ(timer->GetText(), "5");
    StepTo(base + 27.6);
    EXPECT_EQ(timer->GetText(), "2");
    StepTo(base + 30.05);  // the ad is requested and completes at once: the next period starts
    EXPECT_NEAR(Advertisement::LastAdsAt(), base + 30, 0.05);
    EXPECT_FALSE(menu->IsShownOrAlmost()) << cycle;
    EXPECT_EQ(timer->GetText(), "0");  // counted down to 0 and hidden before the ad
    EXPECT_FALSE(menu->sceneObject().ActiveInHierarchy());
  }
  EXPECT_EQ(framework::menus::MenuManager::Instance()->MenusAsList().size(), 1u);  // one screen, reused
  EXPECT_EQ(ticks, (std::vector<std::string>{"4", "3", "2", "1", "4", "3", "2", "1"}));
}

// The band is kept from start-up (the default), so the screens are where they stay before the
// banner fills it; without the reservation they move up when it comes. Hidden, it gives the band back.
TEST_F(AutoAdsMenuTest, TheBannerBandMovesTheSafeAreasOfTheScreens) {
  for (const bool reserve : {true, false}) {
    SCOPED_TRACE(reserve);
    platform::Input::SetDpi(320);
    auto& canvas = Create("Canvas");
    canvas.AddComponent<platform::Canvas>();
    canvas.AddComponent<platform::CanvasScaler>().SetUiScaleMode(platform::CanvasScaler::ScaleMode::ConstantPixelSize);
    canvas.AddComponent<platform::UiRect>();
    auto& safeRect = canvas.CreateChild("SafeArea").AddComponent<platform::UiRect>();
    safeRect.StretchToParent();
    safeRect.sceneObject().AddComponent<framework::menus::SafeArea>();
    Advertisement& ads = MakeAds();
    ads.m_reserveBannerStripAtStart = reserve;
    const double start = platform::Time::TimeAsDouble();
    Step();
    EXPECT_FLOAT_EQ(safeRect.OffsetMin().y, reserve ? 180 : 0) << "the first frame";
    StepTo(start + 4.9);
    EXPECT_FALSE(ads.IsBannerDisplayed());
    EXPECT_FLOAT_EQ(safeRect.OffsetMin().y, reserve ? 180 : 0);
    StepTo(start + 5.1);
    EXPECT_TRUE(ads.IsBannerDisplayed());
    EXPECT_FLOAT_EQ(framework::menus::SafeArea::AdsHeight(), 180);  // 320 / 160 x 90
    EXPECT_FLOAT_EQ(safeRect.OffsetMin().y, 180);
    EXPECT_FLOAT_EQ(safeRect.ScreenRect().y, 180);
    ads.HideBanner();
    Step();
    EXPECT_FLOAT_EQ(safeRect.OffsetMin().y, 0);
    platform::Destroy(&ads.sceneObject());
    platform::Destroy(&canvas);
    Step();
  }
}

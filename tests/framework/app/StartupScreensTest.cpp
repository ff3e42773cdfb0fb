/*
 * Checks what runs around application start-up: settings read through static getters, a loader of
 * module templates, a splash screen and a smoothed loading bar. Tests that need objects make them
 * in the fixture's scene and move time on with Step or StepSeconds, so callbacks, destruction and
 * smoothing advance under the test's control. Settings reach the static getters through
 * Initialize, and the screens get their object references before Show is called.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/app/FrameworkSettings.h"
#include "framework/app/ModuleLoader.h"
#include "framework/app/SceneLoadingScreen.h"
#include "framework/app/SplashScreen.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "testkit/EngineTest.h"

using namespace framework::app;

namespace {
class StartupScreensTest : public testkit::EngineTest {};
}  // namespace

TEST_F(StartupScreensTest, FrameRateAndSleepFollowTheSettings) {
  EXPECT_EQ(FrameworkSettings::TargetFrameRate(), 60);  // no settings: the defaults
  auto settings = std::make_shared<FrameworkSettings>();
  settings->targetFramerate = TargetFramerate::Fps30;
  settings->screenSleepMode = ScreenSleepTimeout::SystemSettings;
  settings->Initialize();
  EXPECT_EQ(FrameworkSettings::TargetFrameRate(), 30);
  EXPECT_EQ(FrameworkSettings::ScreenSleepMode(), kSleepTimeoutSystemSetting);
  // The field changes after Initialize with no second call, so getting 60 here shows that the
  // getter reads the live object and not a value copied earlier.
  settings->targetFramerate = static_cast<TargetFramerate>(7);  // anything but Fps30
  EXPECT_EQ(FrameworkSettings::TargetFrameRate(), 60);
}

TEST_F(StartupScreensTest, TheShippedSettingsNameTheirSubAssets) {
  auto settings = platform::SettingsAssets::Load<FrameworkSettings>("QuorvelFrameworkSettings");
  ASSERT_NE(settings, nullptr);
  settings->Initialize();
  ASSERT_NE(FrameworkSettings::StarterModuleConfig(), nullptr);
  ASSERT_NE(FrameworkSettings::SceneSettings(), nullptr);
  EXPECT_EQ(FrameworkSettings::SceneSettings()->LevelSequenceName(), "LevelSequence");
}

TEST_F(StartupScreensTest, ModulesLoadOnceSkipExcludedOnesAndReloadAfterUnload) {
  int built = 0;
  platform::ObjectTemplates::Register("ModuleA", [&](platform::SceneObject&) { ++built; });
  std::vector<Module> modules(3);
  modules[0]._template.name = "ModuleA";
  modules[1]._template.name = "ModuleA";
  // Shares its template with the first module, so loading it by mistake would bring built to 2
  // instead of 1.
  modules[1]._include = false;
  modules[1]._buildTypeActivation = BuildType::Development;
  modules[2]._template.name = "";  // an empty template fails for that module only
  ModuleLoader loader(modules);
  loader.LoadAll();
  loader.LoadAll();
  EXPECT_EQ(built, 1);
  EXPECT_NE(scene().Find("ModuleA(Clone)"), nullptr);
  loader.UnloadAll();
  // Destruction completes at the end of a frame, so the clone is looked up only after one has run.
  Step();
  EXPECT_EQ(scene().Find("ModuleA(Clone)"), nullptr);
  loader.LoadAll();
  EXPECT_EQ(built, 2);
}

TEST_F(StartupScreensTest, SplashRunsItsEndAtOnceUnlessEnabledThenAfterItsDuration) {
  auto& splash = Create("Splash").AddComponent<SplashScreen>();
  auto& visuals = Create("Visuals");
  visuals.SetActive(false);
  splash._splash = &visuals;
  int ended = 0;
  // No platform flag is set yet, so Show calls back before it returns and leaves the visuals off.
  splash.Show([&] { ++ended; });
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(visuals.ActiveSelf());

  splash._useForAndroid = true;
  splash.splashDuration = 1.0f;
  splash.Show([&] { ++ended; });
  EXPECT_TRUE(visuals.ActiveSelf());
  // The two steps straddle the 1 s duration: at 0.9 s the callback is still pending, at 1.1 s it
  // has run and the visuals are off again.
  StepSeconds(0.9);
  EXPECT_EQ(ended, 1);
  StepSeconds(0.2);
  EXPECT_EQ(ended, 2);
  EXPECT_FALSE(visuals.ActiveSelf());

  SplashScreen::Dispose();
  Step();
  EXPECT_EQ(scene().Find("Splash"), nullptr);
}

TEST_F(StartupScreensTest, LoadingBarIsSmoothedTowardTheProgress) {
  auto& root = Create("Loading");
  auto& bar = root.CreateChild("Bar").AddComponent<platform::Image>();
  auto& screen = root.AddComponent<SceneLoadingScreen>();
  screen._progressBar = &bar;
  screen.Show();
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0);
  Step();  // a frame of 1/60 s
  screen.UpdateProgress(1);
  // One critically damped step of T = 0.1 s over dt = 1/60 s.
  const float omega = 20, x = omega / 60.0f;
  // With x = 1/3, k is about 0.717. The offset c = -1 plus tmp = -0.333 gives -1.333, so the
  // expected fill is 1 - 1.333 * 0.717, about 0.044.
  const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float c = -1, tmp = (omega * c) / 60.0f;
  const float expected = 1 + (c + tmp) * k;
  EXPECT_NEAR(bar.FillAmount(), expected, 1e-5f);
  EXPECT_LT(bar.FillAmount(), 0.5f);  // only part of the way
  float previous = bar.FillAmount();
  // Thirty frames are 0.5 s, five times T, which is ample to pass 0.95. The bar must neither fall
  // back nor overshoot on the way.
  for (int i = 0; i < 30; ++i) {
    Step();
    screen.UpdateProgress(1);
    EXPECT_GE(bar.FillAmount(), previous);
    EXPECT_LE(bar.FillAmount(), 1.0f);
    previous = bar.FillAmount();
  }
  EXPECT_GT(previous, 0.95f);
  screen.Hide();
  EXPECT_FALSE(root.ActiveSelf());
  EXPECT_EQ(SceneLoadingScreen::Instance(), &screen);  // hidden, still the instance
}

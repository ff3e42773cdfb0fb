// The log viewer's overlay canvas drawn off screen over the demo scene.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AppMain.h"
#include "app/DemoScene.h"
#include "framework/app/LogsViewer.h"
#include "platform/base/Log.h"
#include "platform/core/Scene.h"
#include "platform/frontend/BuiltinSprites.h"
#include "platform/frontend/PngFile.h"
#include "testkit/EngineTest.h"

namespace {

class LogsViewerShotTest : public testkit::EngineTest {};

}  // namespace

TEST_F(LogsViewerShotTest, TheOpenViewerShowsItsFiltersAndLinesOverTheGame) {
  // AppMain gets this callback in place of a plain installer; the demo scene goes in first because
  // the viewer's object is created in the active scene.
  const auto install = [](app::AppContext& context) {
    app::InstallDemoScene(context);
    platform::Scene& scene = *context.engine.scenes().GetActiveScene();
    framework::app::LogsViewer& viewer = framework::app::LogsViewer::Build(scene.CreateObject("LogsViewer"));
    // One line of each severity, logged once the viewer is built and before it opens; the error is
    // deliberate.
    platform::Log::Info("[FRAMEWORK] Analytics started...");
    platform::Log::Warning("A warning the designers should read");
    platform::Log::Error("[Save] Error, fail to load file at vault.save");
    viewer.Open();
  };
  const auto file = dataDir() / "logs.png";
  std::ostringstream out, err;
  // The shot at 0.4 s has to fall inside the 0.5 s run.
  const app::ParsedOptions parsed = app::AppOptions::Parse(
      {"--headless", "--seconds", "0.5", "--screenshot", file.string(), "--shot-at", "0.4", "--data-dir",
       (dataDir() / "data").string()});
  // Fatal, since the options are dereferenced next.
  ASSERT_TRUE(parsed.options) << parsed.message;
  ASSERT_EQ(app::AppMain(*parsed.options, install, out, err), 0) << err.str();
  platform::SpriteImage image;
  ASSERT_TRUE(platform::PngFile::Read(file, image));
  // The panel darkens the middle of the screen.
  const int x = image.width / 2, y = image.height * 3 / 4;
  // The three channels are summed, so the limit is an average of 40 each: 30 + 35 + 40 = 105
  // passes, 50 + 50 + 50 = 150 fails.
  EXPECT_LT(image.At(x, y, 0) + image.At(x, y, 1) + image.At(x, y, 2), 120);
}

// The development aids by build type, through the executable's code on a copy of the designer
// data: a Development build shows the test screen with its reload button and the log viewer's
// "Logs" corner button; SoftLaunch and Launch builds (what players get) show neither, and a tap
// where they would be drawn does nothing. F1 opens the log viewer in every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppMain.h"
#include "app/GameInstaller.h"
#include "framework/app/LogsViewer.h"
#include "framework/menus/MenuButton.h"
#include "framework/menus/MenuManager.h"
#include "game/core/PlayerStats.h"
#include "game/menus/TestMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticResets.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

namespace Menus = game::presentation::Menus;
using platform::Vec2;

namespace {

// Calls `feed` before every frame with the run's real time.
class Feeder final : public platform::InputFeeder {
public:
  explicit Feeder(std::function<void(double)> feed) : _feed(std::move(feed)) {}
  void Feed(double realTime) override { _feed(realTime); }

private:
  std::function<void(double)> _feed;
};

template <class T>
T* FindInScenes() {
  platform::Engine* engine = platform::Engine::Current();
  std::vector<T*> found;
  for (int i = 0; engine && i < engine->scenes().SceneCount(); ++i)
    if (platform::Scene* scene = engine->scenes().GetSceneAt(i))
      for (int r = 0; r < scene->RootCount(); ++r) scene->GetRoot(r)->GetComponentsInChildren<T>(found);
  return found.empty() ? nullptr : found.front();
}

Menus::TestMenu* ShownTestMenu() {
  auto* manager = framework::menus::MenuManager::CurrentInstance();
  if (!manager) return nullptr;
  for (const platform::Ref<framework::menus::Menu>& entry : manager->MenusAsList())
    if (auto* menu = dynamic_cast<Menus::TestMenu*>(entry.Get()))
      if (menu->State() == framework::menus::Menu::States::Shown) return menu;
  return nullptr;
}

Vec2 Centre(const platform::SceneObject& object) {
  const platform::Rect r = object.GetComponent<platform::UiRect>()->ScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// What one run saw.
struct Seen {
  bool testMenuShown = false;
  bool cornerButtonShown = false;
  Vec2 cornerButton{-1, -1}, reloadButton{-1, -1};
  bool openAfterCornerTap = false;
  bool openAfterF1 = false;
  int levelStarts = 0;  // levels made ready to play
};

class BuildTypeTest : public testkit::EngineTest {
protected:
  // The source tree's designer data with the build asset's type set to `buildType`.
  std::filesystem::path AssetsOfType(int buildType) {
    const auto dir = dataDir() / ("assets_" + std::to_string(buildType));
    std::filesystem::copy(std::filesystem::path(GUNNER_SOURCE_DIR) / "assets", dir,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / "BuildHelpersSetting.json")
        << R"({"platform": 0, "buildType": )" << buildType << R"(, "versionNumber": "1.0.0", "buildNumber": "1"})";
    return dir;
  }

  // Plays a level of a build of `buildType` for 7 s: at 3 s the aids are looked at and the Logs
  // corner button tapped where `cornerAt` says (where a Development build draws it), at 4.5 s F1
  // is pressed on a closed viewer; then the reload button is tapped where `reloadAt` says.
  Seen Run(int buildType, Vec2 cornerAt, Vec2 reloadAt) {
    if (_runs++ > 0) platform::StaticResets::RunAll();
    const auto data = dataDir() / ("data_" + std::to_string(buildType));
    const app::ParsedOptions parsed = app::AppOptions::Parse(
        {"--headless", "--seed", "1", "--seconds", "7", "--data-dir", data.string(), "--assets",
         AssetsOfType(buildType).string()});
    EXPECT_TRUE(parsed.options) << parsed.message;
    Seen seen;
    int step = 0;
    platform::Ref<game::core::PlayerStats> gunner;
    const auto feed = [&](double now) {
      // Every level made ready creates a new gunner with his stats.
      if (game::core::PlayerStats* stats = game::core::PlayerStats::Instance(); stats && stats != gunner.Get()) {
        gunner.Reset(stats);
        ++seen.levelStarts;
      }
      auto* viewer = FindInScenes<framework::app::LogsViewer>();
      if (step == 0 && now >= 3) {
        if (Menus::TestMenu* test = ShownTestMenu()) {
          seen.testMenuShown = true;
          if (auto* button = test->_reloadButton.Get()) seen.reloadButton = Centre(button->sceneObject());
        }
        if (platform::SceneObject* corner = viewer ? viewer->CornerButton() : nullptr) {
          seen.cornerButtonShown = corner->ActiveInHierarchy();
          seen.cornerButton = Centre(*corner);
        }
        platform::Input::InjectDown(0, cornerAt);
        step = 1;
      } else if (step == 1) {
        platform::Input::InjectUp(0);
        step = 2;
      } else if (step == 2 && now >= 4) {
        seen.openAfterCornerTap = viewer && viewer->IsOpen();
        if (viewer) viewer->Close();
        step = 3;
      } else if (step == 3 && now >= 4.5) {
        platform::Input::InjectKeyDown(platform::KeyCode::F1);
        step = 4;
      } else if (step == 4) {
        platform::Input::InjectKeyUp(platform::KeyCode::F1);
        step = 5;
      } else if (step == 5 && now >= 5) {
        seen.openAfterF1 = viewer && viewer->IsOpen();
        if (viewer) viewer->Close();
        platform::Input::InjectDown(0, reloadAt);
        step = 6;
      } else if (step == 6) {
        platform::Input::InjectUp(0);
        step = 7;
      }
    };
    const auto install = [&](app::AppContext& context) {
      app::InstallGame(context);
      platform::Input::Get().SetFeeder(std::make_unique<Feeder>(feed));
    };
    std::ostringstream out, err;
    EXPECT_EQ(app::AppMain(*parsed.options, install, out, err), 0) << err.str();
    return seen;
  }

private:
  int _runs = 0;
};

}  // namespace

TEST_F(BuildTypeTest, OnlyADevelopmentBuildShowsTheTestScreenAndTheLogsButtonWhileF1WorksInEvery) {
  const Seen development = Run(0, {-1, -1}, {-1, -1});
  ASSERT_TRUE(development.testMenuShown);
  ASSERT_TRUE(development.cornerButtonShown);
  EXPECT_TRUE(development.openAfterF1);

  // Again, now tapping the buttons where the Development build draws them.
  const Seen tapped = Run(0, development.cornerButton, development.reloadButton);
  EXPECT_TRUE(tapped.openAfterCornerTap) << "the Logs button opens the viewer";
  EXPECT_EQ(tapped.levelStarts, 2) << "the Reload button replays the level";

  for (const int playerBuild : {2, 3}) {  // SoftLaunch, Launch
    SCOPED_TRACE(playerBuild);
    const Seen seen = Run(playerBuild, development.cornerButton, development.reloadButton);
    EXPECT_FALSE(seen.testMenuShown);
    EXPECT_FALSE(seen.cornerButtonShown);
    EXPECT_FALSE(seen.openAfterCornerTap) << "nothing answers where the Logs button was";
    EXPECT_EQ(seen.levelStarts, 1) << "nothing answers where the Reload button was";
    EXPECT_TRUE(seen.openAfterF1);
  }
}

// The desktop game's ads and log viewer drawn off screen: the simulated banner as a strip at the
// bottom with the world and the screens above it, the automatic ads' countdown screen on time,
// and the log viewer opened with F1.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "app/AppMain.h"
#include "app/GameInstaller.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/SafeArea.h"
#include "framework/publisher/AutoAdsMenu.h"
#include "game/menus/MenuDefeat.h"
#include "game/presentation/GameUISystem.h"
#include "platform/backends/Backends.h"
#include "platform/backends/Mediation.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "platform/frontend/BuiltinSprites.h"
#include "platform/frontend/PngFile.h"
#include "testkit/EngineTest.h"

namespace {

// Calls `feed` before every frame.
class Feeder final : public platform::InputFeeder {
public:
  explicit Feeder(std::function<void()> feed) : _feed(std::move(feed)) {}
  void Feed(double) override { _feed(); }

private:
  std::function<void()> _feed;
};

// Screen rectangles are from the bottom left; "top" is the larger y.
float Top(const platform::Rect& r) { return r.y + r.height; }

class GameAdsShotTest : public testkit::EngineTest {
protected:
  // Runs the game headless and reads back its screenshot at `shotAt` seconds.
  platform::SpriteImage Shot(double shotAt, const std::string& script = {}) {
    const auto file = dataDir() / "shot.png";
    std::vector<std::string> arguments{"--headless", "--seconds", std::to_string(shotAt + 0.1), "--screenshot",
                                       file.string(), "--shot-at", std::to_string(shotAt), "--data-dir",
                                       (dataDir() / "data").string()};
    if (!script.empty()) {
      std::ofstream(dataDir() / "input.txt") << script;
      arguments.insert(arguments.end(), {"--input", (dataDir() / "input.txt").string()});
    }
    const app::ParsedOptions parsed = app::AppOptions::Parse(arguments);
    EXPECT_TRUE(parsed.options) << parsed.message;
    std::ostringstream out, err;
    EXPECT_EQ(app::AppMain(*parsed.options, &app::InstallGame, out, err), 0) << err.str();
    platform::SpriteImage image;
    EXPECT_TRUE(platform::PngFile::Read(file, image));
    return image;
  }
  static int Sum(const platform::SpriteImage& image, int x, int yFromTop) {
    return image.At(x, yFromTop, 0) + image.At(x, yFromTop, 1) + image.At(x, yFromTop, 2);
  }
  static bool IsBanner(const platform::SpriteImage& image, int x, int yFromTop) {
    const int r = image.At(x, yFromTop, 0), g = image.At(x, yFromTop, 1), b = image.At(x, yFromTop, 2);
    return std::abs(r - 33) < 8 && std::abs(g - 38) < 8 && std::abs(b - 51) < 8;
  }
};

}  // namespace

TEST_F(GameAdsShotTest, TheBannerIsAStripAtTheBottomWithTheGameAboveIt) {
  const platform::SpriteImage before = Shot(4.5);
  ASSERT_EQ(before.height, 1170);
  EXPECT_FALSE(IsBanner(before, 20, 1160));  // the banner comes five seconds after start-up

  const platform::SpriteImage image = Shot(6);
  const float band = framework::menus::SafeArea::AdsHeight();
  EXPECT_NEAR(band, 326.0f / 160 * 90, 0.01f);  // the screens' safe areas keep it clear
  EXPECT_TRUE(IsBanner(image, 20, 1160));
  EXPECT_TRUE(IsBanner(image, 520, 1170 - static_cast<int>(band) + 8));
  EXPECT_FALSE(IsBanner(image, 20, 1170 - static_cast<int>(band) - 8));  // the world goes on above it
}

TEST_F(GameAdsShotTest, TheCountdownScreenShowsItsSecondsBeforeTheAutomaticAd) {
  // The timer's yellow digit at the right end of the bar under the HUD.
  const auto yellow = [](const platform::SpriteImage& image, int y0, int y1, int x0, int x1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        count += image.At(x, y, 0) > 200 && image.At(x, y, 1) > 170 && image.At(x, y, 2) < 120;
    return count;
  };
  EXPECT_LT(yellow(Shot(24), 145, 190, 320, 400), 10);  // 24.5 s after start-up, not before
  const platform::SpriteImage image = Shot(26);
  EXPECT_GT(yellow(image, 145, 190, 320, 400), 40);
  EXPECT_LT(yellow(image, 200, 330, 200, 340), 10) << "nothing of it over the field";
}

// Where the countdown is drawn, read at 26 s of a level left alone (the defeat screen is up by
// then): a bar under every part of the HUD, above the spawn area's near edge (the zombies walk
// down the screen from there), and clear of the defeat screen's title.
TEST_F(GameAdsShotTest, TheCountdownIsABarUnderTheHudClearOfTheSpawnAreaAndOfTheTitle) {
  const app::ParsedOptions parsed = app::AppOptions::Parse(
      {"--headless", "--seed", "1", "--seconds", "26.5", "--data-dir", (dataDir() / "data").string()});
  ASSERT_TRUE(parsed.options) << parsed.message;
  platform::Rect bar{}, title{};
  float hudBottom = -1, spawnNearEdge = -1;
  bool seen = false;
  const auto feed = [&] {
    if (seen || platform::Time::TimeAsDouble() < 26) return;
    seen = true;
    framework::publisher::AutoAdsMenu* menu = framework::publisher::AutoAdsMenu::Instance();
    platform::SceneObject* card = menu ? menu->sceneObject().Find("SafeArea/Body/Card") : nullptr;
    ASSERT_TRUE(card && card->ActiveInHierarchy()) << "the countdown is shown";
    bar = card->GetComponent<platform::UiRect>()->ScreenRect();
    platform::Engine* engine = platform::Engine::Current();
    std::vector<game::presentation::GameUISystem*> huds;
    for (int i = 0; i < engine->scenes().SceneCount(); ++i)
      if (platform::Scene* scene = engine->scenes().GetSceneAt(i))
        for (int r = 0; r < scene->RootCount(); ++r) scene->GetRoot(r)->GetComponentsInChildren(huds);
    ASSERT_FALSE(huds.empty());
    std::vector<platform::UiRect*> parts;
    huds.front()->sceneObject().Find("SafeArea")->GetComponentsInChildren(parts);
    hudBottom = platform::Input::ScreenSize().y;
    for (platform::UiRect* part : parts)
      if (part->sceneObject().Name() != "TopBar" && part->sceneObject().Name() != "SafeArea")
        hudBottom = std::min(hudBottom, part->ScreenRect().y);
    platform::Vec2 edge;
    ASSERT_TRUE(platform::Camera::MainWorldToScreen({1, 0, 14}, edge));
    spawnNearEdge = edge.y;
    auto* defeat = game::presentation::Menus::MenuDefeat::Instance();
    ASSERT_TRUE(defeat && defeat->State() == framework::menus::Menu::States::Shown) << "left alone, the level is lost";
    title = defeat->sceneObject().Find("SafeArea/Body/Panel/Title")->GetComponent<platform::UiRect>()->ScreenRect();
  };
  const auto install = [&](app::AppContext& context) {
    app::InstallGame(context);
    platform::Input::Get().SetFeeder(std::make_unique<Feeder>(feed));
  };
  std::ostringstream out, err;
  ASSERT_EQ(app::AppMain(*parsed.options, install, out, err), 0) << err.str();
  ASSERT_TRUE(seen);
  EXPECT_LE(Top(bar), hudBottom + 1) << "under the HUD";
  EXPECT_GT(bar.y, spawnNearEdge) << "above the spawn area's near edge";
  EXPECT_LT(bar.height, 0.06f * 1170) << "a small bar";
  EXPECT_TRUE(bar.y >= Top(title) || Top(bar) <= title.y) << "clear of the title";
}

// Nothing moves when the banner fills its band five seconds in: the board's drawn point and the
// HUD's pause button are where they were in the first second.
TEST_F(GameAdsShotTest, TheWorldAndTheScreensStayPutWhenTheBannerComes) {
  const app::ParsedOptions parsed = app::AppOptions::Parse(
      {"--headless", "--seed", "1", "--seconds", "6", "--data-dir", (dataDir() / "data").string()});
  ASSERT_TRUE(parsed.options) << parsed.message;
  struct Seen {
    platform::Vec2 tile{-1, -1};
    platform::Rect pause{};
    bool banner = false;
  };
  Seen early, late;
  const auto look = [](Seen& seen) {
    platform::Camera::MainWorldToScreen({1, 0, 1}, seen.tile);  // the board's middle tile
    platform::Engine* engine = platform::Engine::Current();
    std::vector<game::presentation::GameUISystem*> huds;
    for (int i = 0; i < engine->scenes().SceneCount(); ++i)
      if (platform::Scene* scene = engine->scenes().GetSceneAt(i))
        for (int r = 0; r < scene->RootCount(); ++r) scene->GetRoot(r)->GetComponentsInChildren(huds);
    if (!huds.empty())
      if (platform::Button* pause = huds.front()->_pauseButton.Get())
        seen.pause = pause->sceneObject().GetComponent<platform::UiRect>()->ScreenRect();
    seen.banner = platform::Backends::GetMediation().IsBannerShown();
  };
  const auto feed = [&] {
    const double now = platform::Time::TimeAsDouble();
    if (now >= 1 && early.tile.x < 0) look(early);
    if (now >= 5.9 && late.tile.x < 0) look(late);
  };
  const auto install = [&](app::AppContext& context) {
    app::InstallGame(context);
    platform::Input::Get().SetFeeder(std::make_unique<Feeder>(feed));
  };
  std::ostringstream out, err;
  ASSERT_EQ(app::AppMain(*parsed.options, install, out, err), 0) << err.str();
  ASSERT_FALSE(early.banner);
  ASSERT_TRUE(late.banner);
  EXPECT_NEAR(late.tile.x, early.tile.x, 0.01f);
  EXPECT_NEAR(late.tile.y, early.tile.y, 0.01f) << "the world did not move up";
  EXPECT_GT(early.pause.width, 0);
  EXPECT_EQ(late.pause, early.pause) << "the screens did not move up";
}

TEST_F(GameAdsShotTest, F1OpensTheLogViewerOverTheGame) {
  // Between the spawn area and the aiming hint.
  const platform::SpriteImage closed = Shot(3);
  EXPECT_GT(Sum(closed, 270, 400), 200);
  const platform::SpriteImage open = Shot(3, "2 key F1\n");
  EXPECT_LT(Sum(open, 270, 400), 90);
}

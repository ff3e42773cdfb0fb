// Where the level's parts are drawn for a player, read through the main camera in whole
// headless runs of the executable's code: the aiming hint lies between the gunner's bullet count
// and the nearest place a zombie walks to, and a gunner who loses falls where he stands, his
// bullet count with him, instead of across the board behind him.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/GameInstaller.h"
#include "game/player/PlayerFactory.h"
#include "game/player/PlayerRotationUIHandler.h"
#include "game/player/PlayerShootSystem.h"
#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticResets.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiRect.h"
#include "testkit/EngineTest.h"

using platform::Rect;
using platform::Vec2;
using platform::Vec3;

namespace {

class Feeder final : public platform::InputFeeder {
public:
  explicit Feeder(std::function<void()> feed) : _feed(std::move(feed)) {}
  void Feed(double) override { _feed(); }

private:
  std::function<void()> _feed;
};

class PlayScreenLayoutTest : public testkit::EngineTest {
protected:
  // A level left alone for `seconds` at the given screen size; `watch` runs before every frame.
  void Run(int width, int height, double seconds, const std::function<void()>& watch) {
    if (_runs++ > 0) platform::StaticResets::RunAll();
    const app::ParsedOptions parsed = app::AppOptions::Parse(
        {"--headless", "--seed", "1", "--seconds", std::to_string(seconds), "--width", std::to_string(width),
         "--height", std::to_string(height), "--data-dir", (dataDir() / ("data" + std::to_string(_runs))).string()});
    ASSERT_TRUE(parsed.options) << parsed.message;
    const auto install = [&](app::AppContext& context) {
      app::InstallGame(context);
      platform::Input::Get().SetFeeder(std::make_unique<Feeder>(watch));
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::AppMain(*parsed.options, install, out, err), 0) << err.str();
  }
  static platform::SceneObject* Gunner() {
    auto* factory = game::player::PlayerFactory::CurrentInstance();
    return factory ? factory->objReference.Get() : nullptr;
  }
  static float ScreenY(const Vec3& world) {
    Vec2 screen{-1, -1};
    EXPECT_TRUE(platform::Camera::MainWorldToScreen(world, screen));
    return screen.y;
  }

private:
  int _runs = 0;
};

}  // namespace

TEST_F(PlayScreenLayoutTest, TheAimingHintLiesBetweenTheGunnersCountAndWhereZombiesStop) {
  struct Screen {
    int width, height;
  };
  for (const Screen screen : {Screen{540, 1170}, Screen{720, 1560}, Screen{1080, 2340}}) {
    SCOPED_TRACE(screen.width);
    float hintBottom = -1, hintTop = -1, countTop = -1, zombiesStop = -1;
    Run(screen.width, screen.height, 2, [&] {
      // Before the first touch the hint is up; the banner's band is kept from the start.
      if (platform::Time::TimeAsDouble() < 1.5 || hintTop >= 0) return;
      auto* handler = game::player::PlayerRotationUIHandler::Instance();
      platform::SceneObject* hint = handler ? handler->ftueGO() : nullptr;
      platform::SceneObject* gunner = Gunner();
      ASSERT_TRUE(hint && gunner);
      std::vector<platform::UiRect*> parts;
      hint->GetComponentsInChildren(parts);
      hintBottom = static_cast<float>(screen.height);
      for (platform::UiRect* part : parts) {
        if (part->sceneObject().transform().Parent() != &hint->transform()) continue;  // label and arrows
        const Rect r = part->ScreenRect();
        hintBottom = std::min(hintBottom, r.y);
        hintTop = std::max(hintTop, r.y + r.height);
      }
      const auto* shooter = gunner->GetComponent<game::player::PlayerShootSystem>();
      const platform::WorldText* count = shooter->bulletCountDownTxt();
      // The count's line reaches half its height above its centre.
      countTop = ScreenY(count->transform().Position() + Vec3{0, count->fontSize * 0.5f, 0});
      // Zombies walk straight on until they are 5 units from the gunner.
      zombiesStop = ScreenY({gunner->transform().Position().x, 0, gunner->transform().Position().z + 5});
    });
    ASSERT_GE(hintTop, 0);
    EXPECT_GT(hintBottom, countTop) << "above the gunner's bullet count";
    EXPECT_LT(hintTop, zombiesStop) << "below where the zombies walk";
  }
}

TEST_F(PlayScreenLayoutTest, ADeadGunnerFallsForwardWhereHeStoodAndHisCountGoesWithHim) {
  Vec3 head{0, 0, 0}, count{0, 0, 0}, feet{0, 0, 0};
  bool dead = false;
  // Left alone, the gunner loses the first level at about 22 s; his fall lasts a second.
  Run(540, 1170, 25, [&] {
    platform::SceneObject* gunner = Gunner();
    if (!gunner || platform::Time::TimeAsDouble() < 24.5 || dead) return;
    dead = true;
    head = gunner->Find("Body/Torso")->transform().Position();
    count = gunner->GetComponent<game::player::PlayerShootSystem>()->bulletCountDownTxt()->transform().Position();
    feet = gunner->transform().Position();
  });
  ASSERT_TRUE(dead);
  EXPECT_LT(head.y - feet.y, 0.6f) << "he lies on the ground";
  EXPECT_GT(head.z, feet.z + 0.8f) << "toward the zombies, not back over the board";
  EXPECT_LT(count.y - feet.y, 1.0f) << "the count went down with him";
  EXPECT_GT(count.z, feet.z + 1.5f) << "beyond his head";
}

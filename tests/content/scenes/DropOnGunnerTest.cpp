// Equipping by hand in the shipped level, the way a player does it at the default window size:
// an item is dragged from its tile to a point of the gunner's figure as it is drawn (world points
// of his legs, chest and head projected through the main camera) and let go there.

#include <gtest/gtest.h>

#include <string>

#include "content/scenes/GameContent.h"
#include "framework/camera/CameraManager.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerSave.h"
#include "game/core/PlayerStats.h"
#include "game/core/SaveMaster.h"
#include "game/merge/GridSystem.h"
#include "game/merge/GridTile.h"
#include "game/merge/ItemViewModel.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

// The gunner stands at (1, -0.25, 3.5); his figure is drawn from his feet to the top of his head.
constexpr float kGunnerX = 1;
constexpr float kGunnerZ = 3.5f;

struct Drop {
  const char* name;
  int tileX, tileZ;  // where the level-2 weapon lies before the drag
  Vec3 release;      // the world point under the finger at release
  bool equips;
};

class DropOnGunnerTest : public testkit::EngineTest, public ::testing::WithParamInterface<Drop> {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::BootGame();
    StepSeconds(2);
    game::core::SaveMaster::PlayerSave()->Money = 1000;
    game::core::LevelEvents::onUpdateMoney.Raise(1000);
    Tap(ScreenOf({1, 0, 9}));  // the first touch starts play
    ASSERT_NE(game::merge::GridSystem::Instance(), nullptr);
  }

  static Camera& MainCamera() {
    Camera* camera = framework::camera::CameraManager::Instance()->Camera();
    EXPECT_NE(camera, nullptr);
    return *camera;
  }
  static Vec2 ScreenOf(const Vec3& world) {
    const Vec3 s = MainCamera().WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void Tap(Vec2 at) {
    Input::InjectDown(0, at);
    Step(2);
    Input::InjectUp(0);
    StepSeconds(0.3);
  }
  // Press at `from`, move there in small steps, let go at `to`.
  void Drag(Vec2 from, Vec2 to, const game::merge::ItemViewModel* held = nullptr) {
    Input::InjectDown(0, from);
    Step(2);
    constexpr int kSteps = 12;
    for (int k = 1; k <= kSteps; ++k) {
      Input::InjectMove(0, from + (to - from) * (static_cast<float>(k) / kSteps));
      Step();
    }
    if (held) _releasedAt = held->transform().Position();
    Input::InjectUp(0);
    StepSeconds(0.4);
  }
  static Vec3 TileTop(int x, int z) { return {static_cast<float>(x), 0.3f, static_cast<float>(z)}; }
  static game::merge::ItemViewModel* ItemOn(int x, int z) {
    game::merge::GridTile* tile = game::merge::GridSystem::Instance()->GetTile(static_cast<float>(x), static_cast<float>(z));
    return tile ? tile->itemViewModel() : nullptr;
  }

  // Two weapons bought (tiles (0,0) and (0,1)) and merged into a level-2 weapon on tile (x, z).
  void LevelTwoWeaponOn(int x, int z) {
    Tap(ScreenOf({0, 0.2f, -1}));
    Tap(ScreenOf({0, 0.2f, -1}));
    ASSERT_NE(ItemOn(0, 0), nullptr);
    ASSERT_NE(ItemOn(0, 1), nullptr);
    if (x == 0 && z == 0) {
      Drag(ScreenOf(TileTop(0, 1)), ScreenOf(TileTop(0, 0)));
    } else {
      if (x != 0 || z != 1) Drag(ScreenOf(TileTop(0, 1)), ScreenOf(TileTop(x, z)));
      Drag(ScreenOf(TileTop(0, 0)), ScreenOf(TileTop(x, z)));
    }
    StepSeconds(1);  // the merge's hop ends
    game::merge::ItemViewModel* item = ItemOn(x, z);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->itemModel().currentLevel, 2);
  }

  Vec3 _releasedAt{0, 0, 0};
};

}  // namespace

TEST_P(DropOnGunnerTest, EquipsOnlyWhenLetGoOverHisFigure) {
  const Drop& drop = GetParam();
  LevelTwoWeaponOn(drop.tileX, drop.tileZ);
  game::merge::ItemViewModel* item = ItemOn(drop.tileX, drop.tileZ);
  ASSERT_NE(item, nullptr);
  game::core::PlayerStats* stats = game::core::PlayerStats::Instance();
  ASSERT_NE(stats, nullptr);
  ASSERT_EQ(stats->weaponCurrentLevel(), 1);

  Drag(ScreenOf(TileTop(drop.tileX, drop.tileZ)), ScreenOf(drop.release), item);
  const Vec3 at = _releasedAt;
  EXPECT_EQ(stats->weaponCurrentLevel(), drop.equips ? 2 : 1)
      << drop.name << ": the item was let go at world (" << at.x << ", " << at.y << ", " << at.z << ")";
  EXPECT_EQ(game::core::SaveMaster::PlayerSave()->GunLevel, drop.equips ? 2 : 1);
  ExpectNoErrors();
}

// Heights on the figure: legs 0.25, chest 1.0, head 1.55 (top of the head about 1.7).
INSTANTIATE_TEST_SUITE_P(
    Figure, DropOnGunnerTest,
    ::testing::Values(
        Drop{"LegsFromFrontTile", 1, 0, {kGunnerX, 0.25f, kGunnerZ}, true},
        Drop{"ChestFromFrontTile", 1, 0, {kGunnerX, 1.0f, kGunnerZ}, true},
        Drop{"HeadFromFrontTile", 1, 0, {kGunnerX, 1.55f, kGunnerZ}, true},
        Drop{"LegsFromMiddleTile", 0, 1, {kGunnerX, 0.25f, kGunnerZ}, true},
        Drop{"ChestFromMiddleTile", 0, 1, {kGunnerX, 1.0f, kGunnerZ}, true},
        Drop{"HeadFromMiddleTile", 0, 1, {kGunnerX, 1.55f, kGunnerZ}, true},
        Drop{"LegsFromBackTile", 2, 2, {kGunnerX, 0.25f, kGunnerZ}, true},
        Drop{"ChestEdgeFromBackTile", 2, 2, {kGunnerX + 0.2f, 1.0f, kGunnerZ}, true},
        Drop{"HeadFromCornerTile", 0, 0, {kGunnerX, 1.55f, kGunnerZ}, true},
        Drop{"BackRowMiddleFromFrontTile", 1, 0, {1, 0.3f, 2}, false},
        Drop{"BackRowFarEdgeFromFrontTile", 1, 0, {1, 0.3f, 2.3f}, false},
        Drop{"BackRowCornerFromMiddleTile", 0, 1, {2, 0.3f, 2.3f}, false},
        Drop{"OwnBackRowTile", 2, 2, {2, 0.3f, 2.3f}, false}),
    [](const ::testing::TestParamInfo<Drop>& info) { return std::string(info.param.name); });

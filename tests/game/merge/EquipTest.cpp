// Dropping items on the gunner: the drop zone, PlayerStats and the item working together.

#include "MergeFixture.h"
#include "game/core/PlayerEvents.h"

using namespace merge_test;

namespace {

class EquipTest : public MergeTest {
protected:
  void SetUp() override {
    MergeTest::SetUp();
    Record().Money = 10000;
    MakeGrid();
    stats = &MakeGunner();
    // Both subscriptions are keyed by `this` and their lambdas write to the fixture's members, so
    // TearDown drops them before the fixture goes away.
    game::core::PlayerEvents::onNewGunSkin.Subscribe(this, [this](int32_t level) { gunSkins.push_back(level); });
    game::core::PlayerEvents::onNewMagazine.Subscribe(this, [this] { ++magazines; });
  }
  void TearDown() override {
    game::core::PlayerEvents::onNewGunSkin.RemoveAll(this);
    game::core::PlayerEvents::onNewMagazine.RemoveAll(this);
    MergeTest::TearDown();
  }

  // Holds the item of tile (i, j) over the gunner and lets go.
  void DropOnGunner(int i, int j) {
    Press(i, j);
    // The point (1, 3.3) lies inside the drag box, whose z ends at 3.4, and inside the gunner's
    // zone, which spans x 0.2 to 1.8 and z 2.7 to 4.3.
    DragTo(1, 3.3f, 8);
    Release();
  }

  game::core::PlayerStats* stats = nullptr;
  std::vector<int32_t> gunSkins;
  int magazines = 0;
};

}  // namespace

TEST_F(EquipTest, ABetterItemIsTakenInTheFrameOfTheReleaseAndShrinksAway) {
  ItemViewModel* magazine = MakeLevel(2, 2);
  ASSERT_NE(magazine, nullptr);
  ASSERT_EQ(magazine->itemModel().currentLevel, 2);
  // MakeLevel presses and merges items itself, so its vibrations are dropped to let the count
  // below start from zero.
  haptics->played.clear();

  Press(0, 0);
  DragTo(1, 3.3f, 8);
  Step(10);
  EXPECT_EQ(stats->magazineCurrentLevel(), 1) << "holding it over the gunner takes nothing";
  Release();
  Step();  // a frame at 60 fps may run no physics step; the release waits for one
  EXPECT_EQ(stats->magazineCurrentLevel(), 2);
  // Level n reads entry n - 1 of the configured list: level 2 of {5, 6, 8, 10, 12} gives 6.
  EXPECT_FLOAT_EQ(stats->reloadTime(), 6);
  EXPECT_EQ(Record().MagazineLevel, 2);
  EXPECT_EQ(magazines, 1);
  EXPECT_TRUE(Tile(0, 0).IsEmpty()) << "its tile is free at once";
  EXPECT_TRUE(stats->sceneObject().Find("levelUp")->GetComponent<platform::ParticleEffect>()->IsPlaying());

  StepSeconds(0.2);
  EXPECT_FALSE(magazine->sceneObject().ActiveSelf()) << "gone after the 0.15 s shrink";
  EXPECT_EQ(magazines, 1) << "raised once";
  EXPECT_EQ(haptics->Count(HapticPreset::LightImpact), 2) << "the press and the take; no release resolution";
  EXPECT_TRUE(Tile(0, 0).IsEmpty());
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(Tile(i, j).IsEmpty());
}

TEST_F(EquipTest, AWeaponTwoLevelsUpSkipsTheLevelBetween) {
  // Four level-1 weapons merge into two of level 2, then into one of level 3.
  ItemViewModel* weapon = MakeLevel(0, 4);
  ASSERT_NE(weapon, nullptr);
  ASSERT_EQ(weapon->itemModel().currentLevel, 3);
  DropOnGunner(0, 0);
  StepSeconds(0.3);
  EXPECT_EQ(stats->weaponCurrentLevel(), 3);
  EXPECT_EQ(Record().GunLevel, 3);
  EXPECT_FLOAT_EQ(stats->rateTime(), 0.35f);
  // Passing through level 2 on the way would have left {2, 3} here.
  EXPECT_EQ(gunSkins, std::vector<int32_t>{3});
}

TEST_F(EquipTest, ALevelOneOrAnEqualItemIsRefusedAndLandsOnTheNearestTile) {
  TapShop(0);
  ItemViewModel* first = ItemOn(0, 0);
  DropOnGunner(0, 0);
  StepSeconds(0.5);
  EXPECT_EQ(stats->weaponCurrentLevel(), 1);
  EXPECT_TRUE(gunSkins.empty());
  EXPECT_EQ(ItemOn(1, 2), first) << "z 3.3 is clamped to row 2";
  EXPECT_TRUE(first->sceneObject().ActiveSelf());

  Move(1, 2, 0, 0);
  // `first` already stands on (0, 0), so the two purchases go to (0, 1) and (0, 2). MakeLevel then
  // merges `first` with the one on (0, 1), and the level-1 weapon on (0, 2) is left over.
  ItemViewModel* weapon = MakeLevel(0, 2);
  DropOnGunner(0, 0);
  StepSeconds(0.3);
  ASSERT_EQ(stats->weaponCurrentLevel(), 2);

  // The leftover on (0, 2) does not disturb this round, because (0, 0) and (0, 1) are free again
  // for the two purchases.
  ItemViewModel* equal = MakeLevel(0, 2);
  ASSERT_NE(equal, weapon);
  DropOnGunner(0, 0);
  StepSeconds(0.5);
  EXPECT_EQ(gunSkins, std::vector<int32_t>{2}) << "an equal level is refused";
  EXPECT_TRUE(equal->sceneObject().ActiveSelf());
  EXPECT_EQ(ItemOn(1, 2), equal);
}

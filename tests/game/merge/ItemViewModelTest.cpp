/*
 * Plays whole drags with injected touches on a 3 x 3 board and checks where the item ends, which
 * tiles count as taken and what level it has. Items are bought first, so purchase order fixes
 * their tiles: (0, 0), then (0, 1). A release is resolved a short delay later on the tile nearest
 * the item: an empty tile takes it, an equal item merges, otherwise it goes home. The recorded
 * haptics help tell outcomes apart, light for a press or a placement and medium for a merge.
 */
#include "game/merge/ItemViewModel.h"

#include "MergeFixture.h"
#include "game/core/FXEvents.h"
#include "game/core/LevelEvents.h"

using namespace merge_test;

namespace {

class ItemViewModelTest : public MergeTest {
protected:
  void SetUp() override {
    MergeTest::SetUp();
    Record().Money = 10000;
    MakeGrid();
  }
  // Buys items of these kinds (shop columns), one after another.
  void BuyKinds(std::initializer_list<int> columns) {
    // Taps use touch 0, the same one that holds an item, so buy before pressing.
    for (int c : columns) TapShop(c);
  }
  bool TileParticlesPlaying(int i, int j) {
    // The fixture turns playOnAwake off for this effect, so it plays only once something has
    // started it.
    return Tile(i, j).sceneObject().Find("fx")->GetComponent<platform::ParticleEffect>()->IsPlaying();
  }
};

}  // namespace

TEST_F(ItemViewModelTest, AHeldItemPulsesFloatsAtTheLiftHeightAndStaysInsideTheDragBox) {
  BuyKinds({0});
  ItemViewModel* item = ItemOn(0, 0);
  Press(0, 0);
  EXPECT_EQ(haptics->Count(HapticPreset::LightImpact), 1);
  DragTo(1.2f, 1.7f);
  Vec3 p = item->transform().Position();
  EXPECT_NEAR(p.x, 1.2f, 1e-3f);
  EXPECT_FLOAT_EQ(p.y, 0.4f);
  EXPECT_NEAR(p.z, 1.7f, 1e-3f);
  EXPECT_GT(item->transform().LocalScale().x, 1.01f) << "it pulses while held";
  EXPECT_FALSE(Tile(0, 0).IsEmpty()) << "its tile stays reserved while it is held";

  // The fixture's box limits x to -0.25..2.25 and z to -0.25..3.4, so a target far outside leaves
  // the item on the edge of each axis.
  DragTo(9, 12);
  p = item->transform().Position();
  EXPECT_FLOAT_EQ(p.x, 2.25f);
  EXPECT_FLOAT_EQ(p.z, 3.4f);
  DragTo(-4, -6);
  p = item->transform().Position();
  EXPECT_FLOAT_EQ(p.x, -0.25f);
  EXPECT_FLOAT_EQ(p.z, -0.25f);
}

TEST_F(ItemViewModelTest, TheReleaseIsResolvedAfterTheDelayOnTheNearestTile) {
  BuyKinds({0});
  ItemViewModel* item = ItemOn(0, 0);
  Press(0, 0);
  DragTo(5, 1.6f);  // clamped to x 2.25: the nearest tile is (2, 2)
  Release();
  // Release already ran one frame, so three have passed at the first check and five at the next;
  // the second light impact marks the resolution.
  Step(2);
  EXPECT_EQ(haptics->Count(HapticPreset::LightImpact), 1) << "not resolved within 0.05 s";
  EXPECT_FALSE(Tile(0, 0).IsEmpty());
  Step(2);
  EXPECT_EQ(haptics->Count(HapticPreset::LightImpact), 2);
  EXPECT_EQ(item->transform().LocalScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(Tile(0, 0).IsEmpty());
  EXPECT_EQ(Tile(0, 0).itemViewModel(), nullptr);
  // The tile changes hands at once, while the item is still on its way there.
  EXPECT_EQ(ItemOn(2, 2), item);
  EXPECT_EQ(item->itemModel().previousTile.Get(), &Tile(2, 2));
  EXPECT_TRUE(TileParticlesPlaying(2, 2));
  StepSeconds(0.3);
  EXPECT_NEAR(glm::distance(item->transform().Position(), Vec3(2, 0, 2)), 0, 1e-4f) << "settled by a tween";
  EXPECT_EQ(item->transform().LocalScale(), Vec3(1, 1, 1)) << "the pulse is gone";
}

TEST_F(ItemViewModelTest, AnItemPressedWhileItSettlesFollowsTheFinger) {
  BuyKinds({0});
  ItemViewModel* item = ItemOn(0, 0);
  Press(0, 0);
  DragTo(2, 1);
  Release();
  Step(6);  // resolved onto (2, 1), the settle tween under way
  ASSERT_EQ(ItemOn(2, 1), item);
  const Vec3 p = item->transform().Position();
  // Press aims at the foot of a tile, but the item is between tiles, so depth and touch are taken
  // from its real position; DragTo needs that depth to place the finger.
  _pressDepth = camera->WorldToScreenPoint(p).z;
  platform::Input::InjectDown(0, ScreenOf(p));
  Step();
  // A settle tween left running would pull the item back towards (2, 1).
  DragTo(1, 2, 3);  // still inside the 0.2 s of the settle tween
  EXPECT_NEAR(item->transform().Position().x, 1, 0.05f);
  EXPECT_FLOAT_EQ(item->transform().Position().y, 0.4f);
  Release();
  StepSeconds(0.5);
  EXPECT_EQ(ItemOn(1, 2), item);
}

TEST_F(ItemViewModelTest, ReleasingOnTheHalfwayLinesChoosesTheEvenColumn) {
  BuyKinds({0, 0});
  ItemViewModel* first = ItemOn(0, 0);
  // The drag box puts the item exactly on the halfway line.
  input->SetBounds(-0.25f, 0.5f, -0.25f, 3.4f);
  // Items share one input config, so the new limits reach those already bought. The finger aims at
  // x 2, the box stops the item at 0.5, and half to even gives column 0.
  Move(0, 0, 2, 2);
  ASSERT_FLOAT_EQ(first->transform().Position().x, 0);
  EXPECT_EQ(ItemOn(0, 2), first) << "x = 0.5 chooses column 0";
  ItemViewModel* second = ItemOn(0, 1);
  input->SetBounds(1.5f, 2.25f, -0.25f, 3.4f);
  Move(0, 1, 0, 1);
  EXPECT_EQ(ItemOn(2, 1), second) << "x = 1.5 chooses column 2";
}

TEST_F(ItemViewModelTest, ReleasingOnItsOwnTileOrOnAnUnequalItemPutsItBackAtOnce) {
  BuyKinds({0, 1});  // weapon (0, 0), ammunition (0, 1)
  ItemViewModel* weapon = ItemOn(0, 0);
  ItemViewModel* ammo = ItemOn(0, 1);
  struct Case {
    const char* what;
    float x, z;
  };
  // (0.1, 0.2) rounds to its own tile (0, 0), and (0, 1.1) to the ammunition on (0, 1). The second
  // case relies on the first having put the weapon back.
  for (const Case& c : {Case{"own tile", 0.1f, 0.2f}, Case{"other kind", 0, 1.1f}}) {
    Press(0, 0);
    DragTo(c.x, c.z);
    Release();
    // Just long enough to resolve the release; a return by tween would still be under way, so the
    // exact position below shows a jump.
    Step(4);
    EXPECT_EQ(weapon->transform().Position(), Vec3(0, 0, 0)) << c.what;
    EXPECT_EQ(ItemOn(0, 0), weapon) << c.what;
    EXPECT_EQ(ItemOn(0, 1), ammo) << c.what;
    EXPECT_TRUE(ammo->sceneObject().ActiveSelf()) << c.what;
    EXPECT_EQ(weapon->itemModel().currentLevel, 1) << c.what;
    EXPECT_FALSE(TileParticlesPlaying(0, 0)) << c.what;
  }
  EXPECT_EQ(haptics->Count(HapticPreset::MediumImpact), 0);
}

TEST_F(ItemViewModelTest, EqualItemsMergeIntoTheDraggedOneOnTheTargetTile) {
  BuyKinds({2, 2, 0});  // magazines on (0, 0) and (0, 1), a weapon on (0, 2)
  ItemViewModel* dragged = ItemOn(0, 0);
  ItemViewModel* target = ItemOn(0, 1);
  std::vector<Vec3> merges;
  // The callback refers to the local list, so it is removed at the end of the test, before the
  // list goes away.
  game::core::FXEvents::onMergeFX.Subscribe(this, [&](Vec3 p) { merges.push_back(p); });

  Move(0, 0, 0, 1);
  EXPECT_EQ(ItemOn(0, 1), dragged);
  EXPECT_EQ(dragged->itemModel().currentLevel, 2);
  EXPECT_EQ(dragged->itemModel().previousTile.Get(), &Tile(0, 1));
  EXPECT_TRUE(Tile(0, 0).IsEmpty());
  EXPECT_FALSE(target->sceneObject().ActiveSelf()) << "the other item is hidden, not destroyed";
  EXPECT_EQ(haptics->Count(HapticPreset::MediumImpact), 1);
  ASSERT_EQ(merges.size(), 1u);
  EXPECT_EQ(merges[0], Vec3(0, 0, 1));
  EXPECT_EQ(dragged->itemView()->levelTxt()->GetText(), "2");
  EXPECT_EQ(dragged->itemView()->ActiveSkin()->Name(), "skin1");
  EXPECT_NEAR(glm::distance(dragged->transform().Position(), Vec3(0, 0, 1)), 0, 1e-4f) << "back down after the hop";

  // A level-2 magazine on a level-1 weapon: different kind and level, back home.
  Move(0, 1, 0, 2);
  EXPECT_EQ(ItemOn(0, 1), dragged);
  EXPECT_EQ(dragged->transform().Position(), Vec3(0, 0, 1));
  game::core::FXEvents::onMergeFX.RemoveAll(this);
}

TEST_F(ItemViewModelTest, ItemsOfOneKindButOfDifferentLevelsDoNotMerge) {
  BuyKinds({2, 2, 2});  // three magazines on (0, 0), (0, 1), (0, 2)
  ItemViewModel* levelTwo = ItemOn(0, 0);
  Move(0, 0, 0, 1);
  ASSERT_EQ(ItemOn(0, 1), levelTwo);
  ASSERT_EQ(levelTwo->itemModel().currentLevel, 2);
  ItemViewModel* levelOne = ItemOn(0, 2);
  ASSERT_EQ(levelOne->itemModel().currentLevel, 1);
  // The merge that made the level-2 item already gave an impact, so the last check compares with
  // this number, not with zero.
  const int mergesBefore = haptics->Count(HapticPreset::MediumImpact);

  Move(0, 2, 0, 1);  // the level-1 magazine onto the level-2 one
  EXPECT_EQ(ItemOn(0, 2), levelOne) << "it goes back to its own tile";
  EXPECT_EQ(ItemOn(0, 1), levelTwo);
  EXPECT_EQ(levelOne->itemModel().currentLevel, 1);
  EXPECT_EQ(levelTwo->itemModel().currentLevel, 2);
  EXPECT_TRUE(levelOne->sceneObject().ActiveSelf());
  EXPECT_TRUE(levelTwo->sceneObject().ActiveSelf());
  EXPECT_EQ(haptics->Count(HapticPreset::MediumImpact), mergesBefore);
}

TEST_F(ItemViewModelTest, APurchaseWhileAnItemIsHeldNeverLandsOnItsTile) {
  BuyKinds({0, 1});
  ItemViewModel* held = ItemOn(0, 0);
  Press(0, 0);
  DragTo(2, 2);
  ShopButton* magazines = scene().Find(GridSystem::kShopRootName)->GetChild(2)->GetComponent<ShopButton>();
  // Called directly: a tap would send touch 0 down and up and so let go of the held item.
  magazines->CheckPossibilityToBuy();
  EXPECT_TRUE(ItemOn(0, 0) == held) << "still reserved";
  Release();
  ASSERT_NE(ItemOn(0, 2), nullptr);
  EXPECT_EQ(ItemOn(0, 2)->itemView()->itemType(), ITEM_TYPE::MAGAZINE);
  StepSeconds(0.5);
  EXPECT_EQ(ItemOn(2, 2), held);
  EXPECT_TRUE(Tile(0, 0).IsEmpty());
}

TEST_F(ItemViewModelTest, AfterAWinOrADefeatItemsAreFrozenWhereTheyAre) {
  BuyKinds({0, 0});
  ItemViewModel* held = ItemOn(0, 1);
  Press(0, 1);
  DragTo(2, 2);
  // Raised while the item is in the hand, so the release that follows is not resolved: the item
  // keeps its height and its old tile.
  game::core::LevelEvents::onLevelDefeat.Raise();
  Release();
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(held->transform().Position().y, 0.4f) << "left in the air";
  EXPECT_EQ(ItemOn(0, 1), held);
  EXPECT_TRUE(Tile(2, 2).IsEmpty());

  game::core::LevelEvents::onLevelWin.Raise();
  // Drops the impact of the earlier press, so an empty list shows that the next press was ignored.
  haptics->played.clear();
  ItemViewModel* idle = ItemOn(0, 0);
  Press(0, 0);
  DragTo(1, 1);
  Release();
  StepSeconds(0.5);
  EXPECT_TRUE(haptics->played.empty());
  EXPECT_EQ(idle->transform().Position(), Vec3(0, 0, 0));
}

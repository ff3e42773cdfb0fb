/*
 * Builds boards from the fixture's small templates and checks what the grid puts in the scene, how
 * it maps a world point to a tile, where new items go and what happens with bad designer data. A
 * test sets up a board, usually through MakeGrid, then reads the objects under the two root names
 * or raises a grid event and looks at the tiles. The tile helpers go through the grid's own
 * GetTile, so its rounding and clamping underlie the other checks.
 */
#include "game/merge/GridSystem.h"

#include <cmath>
#include <limits>

#include <gtest/gtest-spi.h>

#include "MergeFixture.h"
#include "game/core/GridEvents.h"

using namespace merge_test;

namespace {

class GridSystemTest : public MergeTest {
protected:
  SceneObject* Root(const char* name) { return scene().Find(name); }
};

}  // namespace

TEST_F(GridSystemTest, BuildsTheTilesAndTheShopRowEmptyWhenCreated) {
  GridSystem& grid = MakeGrid();
  SceneObject* tiles = Root(GridSystem::kGridRootName);
  SceneObject* shop = Root(GridSystem::kShopRootName);
  ASSERT_NE(tiles, nullptr);
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(tiles->ChildCount(), 9);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      GridTile& tile = Tile(i, j);
      EXPECT_EQ(tile.GetPosition(), Vec3(i, 0, j));
      EXPECT_TRUE(tile.IsEmpty());
      EXPECT_EQ(tile.itemViewModel(), nullptr);
    }
  ASSERT_EQ(shop->ChildCount(), 3);
  for (int k = 0; k < 3; ++k) {
    auto* button = shop->GetChild(k)->GetComponent<ShopButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->transform().Position(), Vec3(k, 0, -1));
    EXPECT_EQ(button->itemType(), static_cast<ITEM_TYPE>(k)) << "weapons, ammunition, magazines";
    EXPECT_EQ(button->currentPrice(), 10);
  }
  EXPECT_TRUE(grid.IsAnyEmptyTile());
}

TEST_F(GridSystemTest, GetTileRoundsHalfToEvenAndClampsToTheBoard) {
  GridSystem& grid = MakeGrid();
  struct Case {
    float x, z;
    int i, j;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A half goes to the even neighbour: 0.5 gives 0 where rounding up would give 1, and 1.5 gives
  // 2. Each axis is clamped on its own, so (-3, 9) becomes (0, 2); huge values such as 1e9 and
  // -1e30 also end on the nearest edge, and NaN counts as 0.
  const Case cases[] = {
      {0.5f, 1.5f, 0, 2}, {-3, 9, 0, 2},      {2.5f, 0.5f, 2, 0},   {1.5f, 2.49f, 2, 2},
      {0.51f, 0.49f, 1, 0}, {-0.5f, 1e9f, 0, 2}, {nan, 1, 0, 1},    {1, -1e30f, 1, 0},
  };
  for (const Case& c : cases) {
    GridTile* tile = grid.GetTile(c.x, c.z);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile, &Tile(c.i, c.j)) << "(" << c.x << ", " << c.z << ")";
  }
}

TEST_F(GridSystemTest, NewItemsFillColumnByColumnUntilTheBoardIsFull) {
  GridSystem& grid = MakeGrid();
  for (int n = 0; n < 9; ++n) {
    game::core::GridEvents::onCreateNewItem.Raise(static_cast<ITEM_TYPE>(n % 3));
    // z runs fastest: item 4 goes to (4 / 3, 4 % 3) = (1, 1), and x advances after three items.
    const int i = n / 3, j = n % 3;
    ItemViewModel* item = ItemOn(i, j);
    ASSERT_NE(item, nullptr) << "item " << n << " goes to (" << i << ", " << j << ")";
    EXPECT_FALSE(Tile(i, j).IsEmpty());
    EXPECT_EQ(item->itemModel().previousTile.Get(), &Tile(i, j));
    EXPECT_EQ(item->itemModel().currentLevel, 1);
    EXPECT_EQ(item->itemView()->itemType(), static_cast<ITEM_TYPE>(n % 3));
    EXPECT_EQ(item->transform().Position(), Vec3(i, 0, j));
  }
  EXPECT_FALSE(grid.IsAnyEmptyTile());
  // Counted after the ninth item, so a tenth one would raise the number.
  const int live = platform::Engine::Current()->LiveComponentCount();
  game::core::GridEvents::onCreateNewItem.Raise(ITEM_TYPE::WEAPON);
  EXPECT_EQ(platform::Engine::Current()->LiveComponentCount(), live) << "a full board creates nothing";
}

TEST_F(GridSystemTest, ADesignerSetFourByTwoBoardHasEightTilesAndFourButtons) {
  GridSystem& grid = MakeGrid(4, 2, 4);
  EXPECT_EQ(Root(GridSystem::kGridRootName)->ChildCount(), 8);
  SceneObject* shop = Root(GridSystem::kShopRootName);
  ASSERT_EQ(shop->ChildCount(), 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(shop->GetChild(k)->transform().LocalPosition(), Vec3(k, 0, -1));
  // Each axis has its own limit: 9 clamps to 3 in x and to 1 in z.
  EXPECT_EQ(grid.GetTile(9, 9), &Tile(3, 1));
}

TEST_F(GridSystemTest, ShortTemplateListsAreLoggedAndLeaveTheirPartUndone) {
  Record().Money = 100;
  // Three columns but two shop and two item templates, so the column and the kind with index 2
  // have nothing to be made from.
  GridSystem& grid = MakeGrid(3, 3, 2, 2);
  EXPECT_TRUE(log().Contains("No shop template for column 2"));
  EXPECT_TRUE(log().Contains("2 item templates are set"));
  EXPECT_EQ(Root(GridSystem::kShopRootName)->ChildCount(), 2);

  // Raised directly because column 2 has no button to tap.
  game::core::GridEvents::onCreateNewItem.Raise(ITEM_TYPE::MAGAZINE);
  EXPECT_TRUE(grid.GetTile(0, 0)->IsEmpty());
  EXPECT_TRUE(log().Contains("No item template for kind 2"));

  // The failed magazine took no tile, so the ammunition bought for 10 lands on (0, 0).
  Buy(1);
  EXPECT_EQ(Record().Money, 90);
  EXPECT_NE(ItemOn(0, 0), nullptr) << "the kinds that have templates still sell";
}

TEST_F(GridSystemTest, ABoardShakeHopsEveryTileInPlace) {
  MakeGrid();
  game::core::GridEvents::onShakeGrid.Raise();
  Step(3);
  float highest = 0;
  // The peak is searched over 30 frames, so the test does not depend on the frame in which the hop
  // is highest.
  for (int f = 0; f < 30; ++f) {
    Step();
    highest = std::max(highest, Tile(0, 0).transform().Position().y);
  }
  EXPECT_GT(highest, 0.1f);
  StepSeconds(1.0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(Tile(i, j).transform().Position().y, 0, 1e-5f);
}

// A negative size can only come from code (the designer's board is 3 x 3 or set in content/):
// it is the program's mistake, asserted; a release build keeps the board empty and goes on.
TEST_F(GridSystemTest, ANegativeBoardSizeAssertsAndLeavesTheBoardEmpty) {
  // Must be alive before the grid is built: an assert outside its scope fails the test, as the
  // next one shows.
  testkit::ExpectedAsserts expected;
  GridSystem& grid = MakeGrid(-1, 3);
  EXPECT_EQ(expected.Count(), 1);
  EXPECT_EQ(log().Count(platform::LogType::Assert), 1);
  EXPECT_TRUE(log().Contains("[Grid] The board size -1 x 3 is negative; the board stays empty"));
  EXPECT_EQ(grid.xSize(), 0);
  EXPECT_EQ(Root(GridSystem::kGridRootName)->ChildCount(), 0);
  // Checked through GetTile itself, since the Tile helper would dereference this null.
  EXPECT_EQ(grid.GetTile(0, 0), nullptr);
}

TEST_F(GridSystemTest, AnUnexpectedAssertFailsTheTestThatRaisedIt) {
  // The macro passes when the statement gives exactly one non-fatal failure containing the text;
  // its fatal variant could not call MakeGrid, a member of the test object.
  EXPECT_NONFATAL_FAILURE(MakeGrid(3, -2), "assert: [Grid] The board size 3 x -2 is negative");
}

// The tile template is code in content/: one without a GridTile is the program's mistake.
TEST_F(GridSystemTest, ATileTemplateWithoutAGridTileAssertsForEachTileAndBuildsNone) {
  platform::ObjectTemplates::Register("BareTile", [](SceneObject&) {});
  platform::ObjectTemplates::Register("BareGrid", [](SceneObject& root) {
    auto& grid = root.AddComponent<GridSystem>();
    grid.SetGridTileTemplate("BareTile");
    grid.SetSize(2, 2);
  });
  testkit::ExpectedAsserts expected;
  platform::ObjectTemplates::Instantiate("BareGrid");
  Step();
  // One assert for each tile of the 2 x 2 board: a bad tile does not stop the building loop.
  EXPECT_EQ(expected.Count(), 4);
  EXPECT_TRUE(log().Contains("[Grid] The tile template \"BareTile\" gives no GridTile; tile (1, 1) is missing"));
  EXPECT_EQ(Root(GridSystem::kGridRootName)->ChildCount(), 0);
  EXPECT_EQ(GridSystem::Instance()->GetTile(0, 0), nullptr);
}

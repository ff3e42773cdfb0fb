/*
 * Checks what an item shows: its level label, the model for its level, the appearance effect and
 * the merge animation. Items come from real purchases and merges on the fixture's board, so the
 * view is driven by ItemViewModel as in play. The item template has three models, skin0 to skin2.
 */
#include "game/merge/ItemView.h"

#include "MergeFixture.h"
#include "game/core/FXEvents.h"

using namespace merge_test;

namespace {

class ItemViewTest : public MergeTest {
protected:
  void SetUp() override {
    MergeTest::SetUp();
    Record().Money = 10000;
    MakeGrid();
  }
};

}  // namespace

TEST_F(ItemViewTest, ANewItemShowsLevelOneWithTheFirstModelAndItsAppearanceEffect) {
  TapShop(1);
  ItemView* view = ItemOn(0, 0)->itemView();
  EXPECT_EQ(view->itemType(), ITEM_TYPE::AMMO);
  EXPECT_EQ(view->levelTxt()->GetText(), "1");
  EXPECT_EQ(view->ActiveSkin()->Name(), "skin0");
  EXPECT_FALSE(view->sceneObject().Find("skin1")->ActiveSelf());
  auto* appear = view->sceneObject().Find("appear")->GetComponent<platform::ParticleEffect>();
  EXPECT_TRUE(appear->IsPlaying());
}

TEST_F(ItemViewTest, PastTheLastModelTheLookStaysWhileTheLabelCounts) {
  ItemViewModel* item = MakeLevel(2, 8);
  ASSERT_NE(item, nullptr);
  // Eight items merge in three rounds, 8 to 4 to 2 to 1, and each round adds a level to the
  // initial 1.
  ASSERT_EQ(item->itemModel().currentLevel, 4);
  EXPECT_EQ(item->itemView()->levelTxt()->GetText(), "4");
  // Level n shows model n - 1, held at the last one: level 4 would need index 3, so skin2 stays.
  EXPECT_EQ(item->itemView()->ActiveSkin()->Name(), "skin2");
  int shown = 0;
  for (int s = 0; s < 3; ++s) shown += item->sceneObject().Find("skin" + std::to_string(s))->ActiveSelf();
  EXPECT_EQ(shown, 1);
}

TEST_F(ItemViewTest, AMergeAnnouncesItselfOnceThenSpinsAndHops) {
  TapShop(0);
  TapShop(0);
  ItemViewModel* dragged = ItemOn(0, 0);
  std::vector<float> heightsAtEvent;
  // The height is read inside the handler, since after the event returns the hop may already have
  // moved the item.
  game::core::FXEvents::onMergeFX.Subscribe(
      this, [&](Vec3) { heightsAtEvent.push_back(dragged->transform().Position().y); });
  Press(0, 0);
  DragTo(0, 1);
  Release();
  Step(4);
  ASSERT_EQ(heightsAtEvent.size(), 1u);
  EXPECT_FLOAT_EQ(heightsAtEvent[0], 0) << "raised before the hop starts";

  float top = 0;
  bool turned = false;
  // Thirty frames are about 0.5 s, enough to include the top of the hop.
  for (int f = 0; f < 30; ++f) {
    Step();
    top = std::max(top, dragged->transform().Position().y);
    const Vec3 euler = dragged->transform().LocalEulerAngles();
    // Angles are sampled once a frame, so a window around 180 is used instead of the exact value.
    turned = turned || (euler.z > 150 && euler.z < 210);
  }
  EXPECT_NEAR(top, 4, 0.05f) << "rises 4 units in 0.35 s";
  EXPECT_TRUE(turned) << "a full turn about z passes through 180";
  StepSeconds(0.5);
  EXPECT_NEAR(dragged->transform().Position().y, 0, 1e-4f);
  EXPECT_EQ(heightsAtEvent.size(), 1u);
  game::core::FXEvents::onMergeFX.RemoveAll(this);
}

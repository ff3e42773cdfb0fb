/*
 * Runs the tween shortcuts on real UI components and steps the engine's virtual clock to read the
 * values halfway and at the end. Linear easing makes the halfway values plain averages. The last
 * part destroys a component in mid-fade and expects its tween to end with it.
 */
#include "platform/ui/UiTweens.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

class UiTweensTest : public uitest::UiTest {};

TEST_F(UiTweensTest, ShortcutsDriveUiValuesAndDieWithTheirComponent) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& bar = MakeImage(canvas, "Bar", {0, 0, 100, 10});
  auto& group = bar.sceneObject().AddComponent<AlphaGroup>();
  auto& label = MakeRect(canvas.sceneObject(), "Label", {0, 0, 10, 10}).AddComponent<Text>();
  label.SetText("Level 3");
  UiRect& rect = *bar.Rect();
  bar.SetFillAmount(0);

  tween::Fade(group, 0, 1).SetEase(Ease::Linear);
  tween::FillAmount(bar, 2, 1).SetEase(Ease::Linear);  // ends clamped at 1
  tween::AnchorPos(rect, {100, 50}, 1).SetEase(Ease::Linear);
  tween::ColorTo(label, {1, 0, 0, 1}, 1).SetEase(Ease::Linear);
  Step();      // the tweens start
  Step(30);    // half a second
  EXPECT_NEAR(group.Alpha(), 0.5f, 1e-3f);
  // The tween heads for 2, so half a second already gives 1. A target clamped beforehand would
  // give 0.5 here.
  EXPECT_NEAR(bar.FillAmount(), 1, 1e-3f);
  EXPECT_NEAR(rect.AnchoredPosition().x, 50, 1e-2f);
  EXPECT_NEAR(rect.ScreenPosition().y, 25, 1e-2f);
  EXPECT_NEAR(label.GetColor().g, 0.5f, 1e-3f);
  ASSERT_EQ(label.Runs().size(), 1u);
  EXPECT_NEAR(label.Runs()[0].color.g, 0.5f, 1e-3f);
  Step(30);
  EXPECT_FLOAT_EQ(group.Alpha(), 0);
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(100, 50));
  EXPECT_EQ(label.GetColor(), (Color{1, 0, 0, 1}));

  // One second is 60 frames, so after two the fade is still running when its image is destroyed.
  auto fade = tween::Fade(bar, 0, 1);
  Step(2);
  EXPECT_TRUE(fade.IsActive());
  Destroy(&bar);
  Step(2);
  EXPECT_FALSE(fade.IsActive());
}

}  // namespace

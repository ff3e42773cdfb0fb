/*
 * Pins the numbers of the UI layout: the scale factor a canvas scaler picks for a screen, and the
 * rectangles that anchors, offsets, pivots and scales give. The scaler tests work on a bare
 * CanvasScaler, while the others share a fixture whose canvas holds a stretched panel with a
 * corner nested in it. Rect, offsets and anchored positions count canvas units and screen
 * rectangles count pixels, so at scale 2 one unit is two pixels. Apart from one test that steps a
 * frame first, results are read straight after the setters.
 */
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/camera/Camera.h"
#include "platform/ui/UiLayout.h"

using namespace platform;
using uitest::ExpectRect;

namespace {

class UiRectTest : public uitest::UiTest {
protected:
  // A 1000 x 2000 screen at scale 2: the canvas is 500 x 1000 units.
  void SetUp() override {
    UiTest::SetUp();
    Input::SetScreenSize({1000, 2000});
    canvas = &MakeCanvas("Canvas", 0, 2);
    SceneObject& p = canvas->sceneObject().CreateChild("Panel");
    panel = &p.AddComponent<UiRect>();
    // With stretched anchors the offsets are measured from the canvas edges: x runs from 10 to 500
    // - 30 = 470 and y from 20 to 1000 - 40 = 960, so the panel is 460 x 940 units.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    SceneObject& c = p.CreateChild("Corner");
    corner = &c.AddComponent<UiRect>();
    // Both anchors sit on the panel's top right corner, so the size delta is the whole size, 100 x
    // 50 units. The pivot lands 5 units inside that corner, at (465, 955) on the canvas or pixel
    // (930, 1910), which several tests below expect.
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({100, 50});
    corner->SetAnchoredPosition({-5, -5});
  }

  Canvas* canvas = nullptr;
  UiRect* panel = nullptr;
  UiRect* corner = nullptr;
};

// A match of m gives 2^((1 - m) * log2(width ratio) + m * log2(height ratio)). For 946 x 1024 the
// ratios to the default reference of 946 x 2048 are 1 and 0.5, so 0.75 gives 2^-0.75. Expand takes
// the smaller ratio and Shrink the larger, whatever the match.
TEST(CanvasScalerTest, ScaleFactorBlendsWidthAndHeightRatiosInLogSpace) {
  struct Case {
    Vec2 screen;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float expected;
  };
  using M = CanvasScaler::ScreenMatchMode;
  const Case cases[] = {
      {{540, 1170}, M::MatchWidthOrHeight, 0.75f, 0.57116f},  // 2^(-0.80898 + 0.75 * 0.00127)
      {{473, 1024}, M::MatchWidthOrHeight, 0.75f, 0.5f},      // both ratios one half
      {{946, 1024}, M::MatchWidthOrHeight, 0.75f, 0.59460f},  // 2^-0.75
      {{946, 1024}, M::MatchWidthOrHeight, 0, 1},
      {{946, 1024}, M::MatchWidthOrHeight, 1, 0.5f},
      {{946, 1024}, M::Expand, 0.75f, 0.5f},
      {{946, 1024}, M::Shrink, 0.75f, 1},
      {{0, 0}, M::MatchWidthOrHeight, 0.75f, 1},  // no screen: no scaling
  };
  CanvasScaler scaler;
  EXPECT_EQ(scaler.ReferenceResolution(), Vec2(946, 2048));
  EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight(), 0.75f);
  for (const Case& c : cases) {
    scaler.SetScreenMatchMode(c.mode);
    scaler.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler.ScaleFactorFor(c.screen, 326), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y;
  }
}

TEST(CanvasScalerTest, AnswersForTheSettingsOfEachAskOnTheSameScreen) {
  // The same screen asked again: each setting changed in between must show in the answer.
  CanvasScaler scaler;
  const Vec2 screen{946, 1024};
  EXPECT_NEAR(scaler.ScaleFactorFor(screen, 326), 0.59460f, 1e-4f);
  // Against 473 x 1024 the ratios become 2 and 1: the blend gives 2^(0.25 * 1 + 0.75 * 0), Shrink
  // below takes 2, and a match of 1 uses the height alone and gives 1.
  scaler.SetReferenceResolution({473, 1024});
  EXPECT_NEAR(scaler.ScaleFactorFor(screen, 326), 1.18921f, 1e-4f);  // 2^0.25
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  scaler.SetScaleFactor(3);
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(screen, 326), 3);
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_NEAR(scaler.ScaleFactorFor(screen, 326), 1.18921f, 1e-4f);
  scaler.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(screen, 326), 2);
  scaler.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
  scaler.SetMatchWidthOrHeight(1);
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(screen, 326), 1);
}

TEST(CanvasScalerTest, ConstantModes) {
  CanvasScaler scaler;
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  scaler.SetScaleFactor(3);
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({540, 1170}, 326), 3);
  scaler.SetScaleFactor(0);  // unusable: no scaling rather than a division by zero
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({540, 1170}, 326), 1);
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({540, 1170}, 144), 2);      // points: 72 per inch
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({540, 1170}, 0), 96.0f / 72);  // fallback dpi
}

TEST_F(UiRectTest, DefaultScalerCanvasCoversTheScreenInCanvasUnits) {
  Input::SetScreenSize({540, 1170});
  SceneObject& o = Create("Menu");
  auto& c = o.AddComponent<Canvas>();
  o.AddComponent<CanvasScaler>();
  auto& rect = o.AddComponent<UiRect>();
  const float s = c.ScaleFactor();
  EXPECT_NEAR(s, 0.57116f, 1e-4f);
  EXPECT_NEAR(rect.Size().x, 540 / s, 1e-2f);
  EXPECT_NEAR(rect.Size().y, 1170 / s, 1e-2f);
  ExpectRect(rect.ScreenRect(), {0, 0, 540, 1170}, 1e-2f);
  // Its own rectangle mirrors the screen: size delta = size, pivot in the middle.
  EXPECT_NEAR(rect.SizeDelta().x, 540 / s, 1e-2f);
  EXPECT_EQ(rect.Pivot(), Vec2(0.5f, 0.5f));
  EXPECT_NEAR(rect.WorldPosition().x, 270, 1e-3f);
  EXPECT_NEAR(rect.WorldPosition().y, 585, 1e-3f);
}

TEST_F(UiRectTest, StretchedAndPointAnchorsNestWithPivotsSizeDeltaAndScale) {
  ExpectRect(panel->Rect(), {-230, -470, 460, 940});
  ExpectRect(panel->ScreenRect(), {20, 40, 920, 1880});
  // The size delta is offset max minus offset min, (-30 - 10, -40 - 20). The anchored position is
  // offset min plus pivot times size delta: 10 - 20 and 20 - 30, both -10.
  EXPECT_EQ(panel->SizeDelta(), Vec2(-40, -60));
  EXPECT_EQ(panel->AnchoredPosition(), Vec2(-10, -10));

  ExpectRect(corner->Rect(), {-100, -50, 100, 50});
  ExpectRect(corner->ScreenRect(), {730, 1810, 200, 100});
  EXPECT_NEAR(corner->ScreenPosition().x, 930, 1e-3f);
  EXPECT_NEAR(corner->ScreenPosition().y, 1910, 1e-3f);

  // A stretched child at half scale, pivot bottom left, shrinks toward the corner's bottom left.
  SceneObject& inner = corner->sceneObject().CreateChild("Inner");
  auto& innerRect = inner.AddComponent<UiRect>();
  innerRect.SetPivot({0, 0});
  innerRect.StretchToParent();
  inner.transform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(innerRect.ScreenRect(), {730, 1810, 100, 50});
  // Rotation is left out of hit rectangles.
  inner.transform().SetLocalEulerAngles({0, 0, 30});
  ExpectRect(innerRect.ScreenRect(), {730, 1810, 100, 50});
}

TEST_F(UiRectTest, WorldPositionOfAnOverlayCanvasIsInScreenPixels) {
  const Vec3 p = corner->WorldPosition();
  EXPECT_NEAR(p.x, 930, 1e-3f);
  EXPECT_NEAR(p.y, 1910, 1e-3f);
  Vec3 corners[4];
  corner->GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, 730, 1e-3f);
  EXPECT_NEAR(corners[0].y, 1810, 1e-3f);
  EXPECT_NEAR(corners[2].x, 930, 1e-3f);
  EXPECT_NEAR(corners[2].y, 1910, 1e-3f);
}

TEST_F(UiRectTest, ChildFollowsItsParentsSizeAndKeepsItsAnchoredPosition) {
  // The panel's top right moves in by 100 units on both axes, which is 200 pixels, and the corner
  // goes with it: 730 - 200 = 530 and 1810 - 200 = 1610.
  panel->SetOffsetMax({-130, -140});
  EXPECT_EQ(corner->AnchoredPosition(), Vec2(-5, -5));
  ExpectRect(corner->ScreenRect(), {530, 1610, 200, 100});
  // The screen size changes the canvas and everything in it.
  Input::SetScreenSize({800, 2000});
  ExpectRect(panel->ScreenRect(), {20, 40, 520, 1680});
}

TEST_F(UiRectTest, AMoveThroughTheTransformIsReadBackAsAnchoredPosition) {
  corner->WorldPosition();
  // World units of an overlay canvas are pixels, so this moves the pivot from (930, 1910) by -30
  // and -10 pixels, or -15 and -5 units, on top of the anchored (-5, -5).
  corner->transform().SetPosition({900, 1900, 0});
  const Vec2 a = corner->AnchoredPosition();
  EXPECT_NEAR(a.x, -20, 1e-3f);
  EXPECT_NEAR(a.y, -10, 1e-3f);
  // ...and kept when the parent changes afterwards.
  panel->SetOffsetMax({-130, -40});
  EXPECT_NEAR(corner->AnchoredPosition().x, -20, 1e-3f);
  EXPECT_NEAR(corner->WorldPosition().x, 700, 1e-3f);
}

TEST_F(UiRectTest, APositionGivenToANewObjectsTransformCountsAsItsPlace) {
  Step();  // the canvas has been laid out
  SceneObject& icon = canvas->sceneObject().CreateChild("Icon");
  icon.transform().SetPosition({100, 300, 0});
  auto& rect = icon.AddComponent<UiRect>();
  EXPECT_NEAR(rect.ScreenPosition().x, 100, 1e-3f);
  EXPECT_NEAR(rect.ScreenPosition().y, 300, 1e-3f);
}

TEST_F(UiRectTest, OffsetsAndSizeDeltaAreViewsOfTheSameRectangle) {
  struct Case {
    Vec2 pivot;
    Vec2 offsetMin, offsetMax;
  };
  const Case cases[] = {{{0.5f, 0.5f}, {10, 250}, {0, -40}}, {{0, 1}, {-3, 4}, {5, 6}}, {{1, 0}, {0, 0}, {0, 0}}};
  for (const Case& c : cases) {
    SceneObject& o = canvas->sceneObject().CreateChild("Fit");
    auto& r = o.AddComponent<UiRect>();
    // The pivot is set before the offsets because a later change would keep the anchored position
    // and shift the rectangle, and the offsets read back would no longer be those given.
    r.SetPivot(c.pivot);
    r.SetAnchors({0, 0}, {1, 1});
    r.SetOffsetMin(c.offsetMin);
    r.SetOffsetMax(c.offsetMax);
    EXPECT_EQ(r.OffsetMin(), c.offsetMin);
    EXPECT_EQ(r.OffsetMax(), c.offsetMax);
    EXPECT_EQ(r.SizeDelta(), c.offsetMax - c.offsetMin);
    // In the first case the rectangle starts at pixel (20, 500) and measures 1000 + 2 * (0 - 10) =
    // 980 by 2000 + 2 * (-40 - 250) = 1420. The pivot does not appear in the formula: offsets
    // alone fix the edges.
    ExpectRect(r.ScreenRect(), {2 * c.offsetMin.x, 2 * c.offsetMin.y, 1000 + 2 * (c.offsetMax.x - c.offsetMin.x),
                                2000 + 2 * (c.offsetMax.y - c.offsetMin.y)});
  }
}

TEST_F(UiRectTest, PivotChangeMovesTheRectangleAroundItsAnchoredPosition) {
  corner->SetPivot({0, 0});
  ExpectRect(corner->ScreenRect(), {930, 1910, 200, 100});
}

TEST_F(UiRectTest, SetScreenPositionPutsThePivotOnThePixel) {
  corner->SetScreenPosition({400, 600});
  EXPECT_NEAR(corner->ScreenPosition().x, 400, 1e-3f);
  EXPECT_NEAR(corner->ScreenPosition().y, 600, 1e-3f);
  ExpectRect(corner->ScreenRect(), {200, 500, 200, 100});
}

TEST_F(UiRectTest, LayoutListMatchesStandaloneScreenRects) {
  // The corner gets its image first, yet the panel is expected first in the list: the order
  // follows the hierarchy, parent before child, not the order in which components were added.
  corner->sceneObject().AddComponent<Image>();
  panel->sceneObject().AddComponent<Image>();
  const auto& elements = UiLayout::Get().Build();
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].object, &panel->sceneObject());
  ExpectRect(elements[0].screenRect, panel->ScreenRect());
  ExpectRect(elements[1].screenRect, corner->ScreenRect());
  EXPECT_EQ(elements[1].pivot, corner->ScreenPosition());
  EXPECT_EQ(elements[1].scale, Vec2(2, 2));
}

TEST_F(UiRectTest, CameraCanvasProjectsWhereAnOverlayWouldBe) {
  SceneObject& camObject = Create("Camera");
  camObject.SetTag("MainCamera");
  auto& camera = camObject.AddComponent<Camera>();
  // The camera stands away from the origin, so the expected pixels come out only if the canvas is
  // placed relative to the camera, 20 units in front of it and sized to fill its view.
  camObject.transform().SetPosition({3, 1, -10});
  canvas->SetRenderMode(CanvasRenderMode::Camera);
  canvas->SetWorldCamera(&camera);
  canvas->SetPlaneDistance(20);
  const Vec3 s = camera.WorldToScreenPoint(corner->WorldPosition());
  EXPECT_NEAR(s.x, 930, 0.05f);
  EXPECT_NEAR(s.y, 1910, 0.05f);
  EXPECT_NEAR(s.z, 20, 1e-3f);
  ExpectRect(corner->ScreenRect(), {730, 1810, 200, 100});
}

TEST_F(UiRectTest, WorldCanvasIsSizedInWorldUnitsAndSeenThroughTheMainCamera) {
  SceneObject& camObject = Create("Camera");
  camObject.AddComponent<Camera>();
  SceneObject& label = Create("Label");
  auto& c = label.AddComponent<Canvas>();
  c.SetRenderMode(CanvasRenderMode::World);
  auto& rect = label.AddComponent<UiRect>();
  rect.SetSizeDelta({2, 1});
  label.transform().SetPosition({0, 0, 10});
  const Vec3 p = rect.WorldPosition();
  EXPECT_NEAR(p.z, 10, 1e-5f);
  const Rect screen = rect.ScreenRect();
  // Centred on the screen, 2 units wide at distance 10 with a 60 degree vertical view.
  const float pixelsPerUnit = 2000 / (2 * 10 * std::tan(glm::radians(30.0f)));
  // One unit covers 2000 / 11.547, about 173.2 pixels, on both axes, because the vertical view
  // angle sets the scale. The label is therefore about 346.4 x 173.2 pixels around the screen's
  // middle at (500, 1000).
  ExpectRect(screen, {500 - pixelsPerUnit, 1000 - pixelsPerUnit / 2, 2 * pixelsPerUnit, pixelsPerUnit}, 0.05f);
}

}  // namespace

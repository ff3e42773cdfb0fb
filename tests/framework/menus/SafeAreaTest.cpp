/*
 * Checks how a SafeArea insets its rect to the platform's safe area plus the banner height,
 * converted into the units of its parent. The tests push pixel values in through platform::Input
 * and SafeArea's static calls, advance frames with Step, then read back the rect's offsets or its
 * rectangle on screen. A changed input has to be followed by Step before the rect is read, because
 * the refit is expected in the next frame. One test covers plain numbers and notifications, one a
 * scaled canvas, and one each kind of change that must trigger a refit.
 */
#include "framework/menus/SafeArea.h"

#include <gtest/gtest.h>

#include "MenusTestSupport.h"

using framework::menus::SafeArea;
using platform::Rect;
using platform::Vec2;

namespace {

class SafeAreaTest : public menustest::MenusTest {
protected:
  // Stretching the rect first puts its anchors on the parent's corners. OffsetMin then reads
  // directly as the left and bottom insets, and SizeDelta as minus the sum of the opposite insets.
  SafeArea& MakeSafeArea() {
    platform::UiRect& rect = MakeRect("SafeArea");
    rect.StretchToParent();
    return rect.sceneObject().AddComponent<SafeArea>();
  }
};

TEST_F(SafeAreaTest, FitsTheSafeAreaAboveTheBannerInTheParentsUnits) {
  platform::Input::SetScreenSize({1080, 2340});
  platform::Input::SetSafeArea({0, 100, 1080, 2200});
  SafeArea& area = MakeSafeArea();
  int changes = 0;
  SafeArea::OnSafeAreaChanged().Subscribe([&] { ++changes; });
  SafeArea::AdsHeightChanged(150);
  Step();
  auto* rect = area.GetComponent<platform::UiRect>();
  // The bottom inset is the safe area's 100 plus the banner's 150. The top inset is 2340 - (100 +
  // 2200) = 40, so the height shrinks by 250 + 40 = 290.
  EXPECT_EQ(rect->OffsetMin(), Vec2(0, 250));
  EXPECT_EQ(rect->SizeDelta(), Vec2(0, -290));
  EXPECT_EQ(changes, 1);
  Step();
  EXPECT_EQ(changes, 1);  // nothing changed: no update

  // Without the banner, or for a safe area that ignores it.
  SafeArea::AdsHeightChanged(0);
  Step();
  EXPECT_EQ(rect->OffsetMin(), Vec2(0, 100));
  EXPECT_EQ(rect->SizeDelta(), Vec2(0, -140));
  area.usingAdsHeight = false;
  SafeArea::AdsHeightChanged(150);
  Step();
  EXPECT_EQ(rect->OffsetMin(), Vec2(0, 100));
  // Two more notifications since the count was 1. The last refit landed on the same offsets as
  // before, so listeners must accept a call that moves nothing.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(SafeArea::SafeAreas().size(), 1u);
  // Disabling the component takes it out of the static list at once, with no Step in between.
  area.SetEnabled(false);
  EXPECT_TRUE(SafeArea::SafeAreas().empty());
}

TEST_F(SafeAreaTest, AScaledCanvasLaysOutTheSafeAreaAtEveryPhoneSize) {
  // The canvas scales a 1080 x 2340 reference layout; the safe area and the banner are in pixels.
  auto& scaler = *canvas->GetComponent<platform::CanvasScaler>();
  scaler.SetUiScaleMode(platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080, 2340});
  // The three screens below share the reference's aspect ratio, so width and height give the same
  // scale and the match value does not affect the result.
  scaler.SetMatchWidthOrHeight(0.5f);
  SafeArea& area = MakeSafeArea();
  platform::UiRect& title = area.sceneObject().CreateChild("Title").AddComponent<platform::UiRect>();
  // Anchor and pivot both sit at the top centre, so the title's upper edge must coincide with the
  // top of the fitted area.
  title.SetAnchors({0.5f, 1}, {0.5f, 1});
  title.SetPivot({0.5f, 1});
  title.SetSizeDelta({600, 120});
  auto* areaRect = area.GetComponent<platform::UiRect>();
  for (const Vec2 screen : {Vec2{540, 1170}, Vec2{720, 1560}, Vec2{1080, 2340}}) {
    const float k = screen.x / 1080;  // pixels per reference unit
    platform::Input::SetScreenSize(screen);
    // Insets of 34 below and 132 above, in reference units. At 540 x 1170, k is 0.5, which makes
    // them 17 and 66 pixels.
    platform::Input::SetSafeArea({0, 34 * k, screen.x, screen.y - 34 * k - 132 * k});
    SafeArea::AdsHeightChanged(100 * k);
    Step();
    const Rect shown = areaRect->ScreenRect();
    EXPECT_NEAR(shown.y, 134 * k, 0.01f) << screen.x;
    EXPECT_NEAR(shown.YMax(), screen.y - 132 * k, 0.01f) << screen.x;
    EXPECT_NEAR(shown.width, screen.x, 0.01f) << screen.x;
    // In canvas units the layout is the same at every size.
    EXPECT_NEAR(areaRect->OffsetMin().y, 134, 0.01f) << screen.x;
    // The banner's 100 joins the 34 below: 34 + 100 + 132 = 266 units lost in height.
    EXPECT_NEAR(areaRect->SizeDelta().y, -266, 0.01f) << screen.x;
    const Rect titleShown = title.ScreenRect();
    EXPECT_NEAR(titleShown.YMax(), screen.y - 132 * k, 0.01f) << screen.x;
    EXPECT_NEAR(titleShown.width, 600 * k, 0.01f) << screen.x;
  }
}

}  // namespace

namespace {

// After quiet frames a safe area skips its comparisons; each change its parent's size, the
// screen or its safe area follows must still refit it in the next frame, as a fresh fit would.
TEST_F(SafeAreaTest, AfterQuietFramesEveryChangeItDependsOnRefitsIt) {
  using platform::SceneObject;
  struct Case {
    const char* change;
    // A plain function pointer, so the lambdas cannot capture; the objects they alter come in as
    // arguments.
    void (*apply)(SceneObject& canvas, platform::UiRect& panel, SceneObject& fitted);
  };
  const Case cases[] = {
      {"the parent resized", [](SceneObject&, platform::UiRect& panel, SceneObject&) { panel.SetSizeDelta({-200, -400}); }},
      {"the screen", [](SceneObject&, platform::UiRect&, SceneObject&) { platform::Input::SetScreenSize({720, 1560}); }},
      {"the safe area",
       [](SceneObject&, platform::UiRect&, SceneObject&) { platform::Input::SetSafeArea({0, 80, 1080, 2100}); }},
      {"the canvas scale",
       [](SceneObject& c, platform::UiRect&, SceneObject&) { c.GetComponent<platform::CanvasScaler>()->SetScaleFactor(3); }},
      {"the canvas scaler destroyed",
       [](SceneObject& c, platform::UiRect&, SceneObject&) { platform::Destroy(c.GetComponent<platform::CanvasScaler>()); }},
      {"the canvas scaler disabled",
       [](SceneObject& c, platform::UiRect&, SceneObject&) { c.GetComponent<platform::CanvasScaler>()->SetEnabled(false); }},
      {"the safe area moved under the canvas",
       [](SceneObject& c, platform::UiRect&, SceneObject& fitted) { fitted.SetParent(&c, false); }},
  };
  for (const Case& c : cases) {
    platform::Input::SetScreenSize({1080, 2340});
    platform::Input::SetSafeArea({0, 100, 1080, 2200});
    auto* scaler = canvas->GetComponent<platform::CanvasScaler>();
    // An earlier case destroys the scaler, so it has to be put back here. The scale and enabled
    // state set below likewise undo what other cases changed.
    if (!scaler) {
      scaler = &canvas->AddComponent<platform::CanvasScaler>();
      scaler->SetUiScaleMode(platform::CanvasScaler::ScaleMode::ConstantPixelSize);
    }
    scaler->SetScaleFactor(2);
    scaler->SetEnabled(true);
    platform::UiRect& panel = MakeRect("Panel");
    panel.SetAnchors({0, 0}, {1, 1});
    panel.SetSizeDelta({-100, -300});
    SceneObject& fitted = panel.sceneObject().CreateChild("SafeArea");
    fitted.AddComponent<platform::UiRect>().StretchToParent();
    SafeArea& area = fitted.AddComponent<SafeArea>();
    // The first frame fits the area and the second passes with nothing changed, which brings it to
    // the quiet state under test.
    Step();
    Step();
    auto* rect = area.GetComponent<platform::UiRect>();
    const Vec2 beforeMin = rect->OffsetMin(), beforeMax = rect->OffsetMax();
    c.apply(*canvas, panel, fitted);
    Step();
    const Vec2 offsetMin = rect->OffsetMin(), offsetMax = rect->OffsetMax();
    // Proves that the case really alters the fit; otherwise a change without effect would pass the
    // comparison with the fresh fit.
    EXPECT_TRUE(offsetMin != beforeMin || offsetMax != beforeMax) << c.change << ": not refitted";
    area.UpdateRect();  // a fit from scratch
    EXPECT_EQ(rect->OffsetMin(), offsetMin) << c.change;
    EXPECT_EQ(rect->OffsetMax(), offsetMax) << c.change;
    // The case that reparents the safe area takes it out of the panel, so destroying the panel
    // alone would leave it on the canvas for the next case.
    if (fitted.Parent() != &panel.sceneObject()) platform::Destroy(&fitted);
    platform::Destroy(&panel.sceneObject());
    Step();
  }
}

}  // namespace

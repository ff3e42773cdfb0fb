#include "platform/ui/UiChanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UiFixture.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace platform;

namespace {

class UiChangesTest : public uitest::UiTest {};

// Every setter of the canvas, its scaler and the layout group counts a change when it changes
// the value, and none when it sets the value already there: the per-frame checks rely on both.
TEST_F(UiChangesTest, EachSetterCountsARealChangeOnly) {
  SceneObject& o = Create("Ui");
  auto& canvas = o.AddComponent<Canvas>();
  auto& scaler = o.AddComponent<CanvasScaler>();
  auto& group = o.AddComponent<VerticalLayoutGroup>();
  SceneObject& cameraObject = Create("Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  struct Case {
    const char* setter;
    std::function<void()> change, same;
  };
  const Case cases[] = {
      {"render mode", [&] { canvas.SetRenderMode(CanvasRenderMode::Camera); },
       [&] { canvas.SetRenderMode(canvas.RenderMode()); }},
      {"sorting order", [&] { canvas.SetSortingOrder(canvas.SortingOrder() + 1); },
       [&] { canvas.SetSortingOrder(canvas.SortingOrder()); }},
      {"override sorting", [&] { canvas.SetOverrideSorting(!canvas.OverrideSorting()); },
       [&] { canvas.SetOverrideSorting(canvas.OverrideSorting()); }},
      {"world camera", [&] { canvas.SetWorldCamera(canvas.WorldCamera() ? nullptr : &camera); },
       [&] { canvas.SetWorldCamera(canvas.WorldCamera()); }},
      {"plane distance", [&] { canvas.SetPlaneDistance(canvas.PlaneDistance() + 1); },
       [&] { canvas.SetPlaneDistance(canvas.PlaneDistance()); }},
      {"scale mode", [&] { scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize); },
       [&] { scaler.SetUiScaleMode(scaler.UiScaleMode()); }},
      {"scale factor", [&] { scaler.SetScaleFactor(scaler.ScaleFactorSetting() * 2); },
       [&] { scaler.SetScaleFactor(scaler.ScaleFactorSetting()); }},
      {"reference resolution", [&] { scaler.SetReferenceResolution(scaler.ReferenceResolution() + Vec2(1, 0)); },
       [&] { scaler.SetReferenceResolution(scaler.ReferenceResolution()); }},
      {"match mode", [&] { scaler.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand); },
       [&] { scaler.SetScreenMatchMode(scaler.MatchMode()); }},
      {"width or height", [&] { scaler.SetMatchWidthOrHeight(scaler.MatchWidthOrHeight() / 2); },
       [&] { scaler.SetMatchWidthOrHeight(scaler.MatchWidthOrHeight()); }},
      {"physical unit", [&] { scaler.SetPhysicalUnit(CanvasScaler::PhysicalUnit::Inches); },
       [&] { scaler.SetPhysicalUnit(scaler.Unit()); }},
      {"fallback dpi", [&] { scaler.SetFallbackScreenDpi(scaler.FallbackScreenDpi() + 1); },
       [&] { scaler.SetFallbackScreenDpi(scaler.FallbackScreenDpi()); }},
      {"sprite dpi", [&] { scaler.SetDefaultSpriteDpi(scaler.DefaultSpriteDpi() + 1); },
       [&] { scaler.SetDefaultSpriteDpi(scaler.DefaultSpriteDpi()); }},
      {"pixels per unit", [&] { scaler.SetReferencePixelsPerUnit(scaler.ReferencePixelsPerUnit() + 1); },
       [&] { scaler.SetReferencePixelsPerUnit(scaler.ReferencePixelsPerUnit()); }},
      {"spacing", [&] { group.SetSpacing(group.Spacing() + 1); }, [&] { group.SetSpacing(group.Spacing()); }},
      {"padding", [&] { group.SetPadding({1, 2, 3, 4}); }, [&] { group.SetPadding(group.Padding()); }},
      {"alignment", [&] { group.SetChildAlignment(UiAlignment::LowerRight); },
       [&] { group.SetChildAlignment(group.ChildAlignment()); }},
      {"control of widths", [&] { group.SetChildControlWidth(!group.ChildControlWidth()); },
       [&] { group.SetChildControlWidth(group.ChildControlWidth()); }},
      {"control of heights", [&] { group.SetChildControlHeight(!group.ChildControlHeight()); },
       [&] { group.SetChildControlHeight(group.ChildControlHeight()); }},
  };
  for (const Case& c : cases) {
    const uint64_t before = UiChanges::Count();
    c.change();
    EXPECT_GT(UiChanges::Count(), before) << c.setter << ": a change not counted";
    const uint64_t changed = UiChanges::Count();
    c.same();
    EXPECT_EQ(UiChanges::Count(), changed) << c.setter << ": the same value counted as a change";
  }
}

// A canvas answers its scale from what it worked out last while nothing it depends on changed:
// each of the setters, the screen and the dpi must reach the next answer.
TEST_F(UiChangesTest, TheRootScaleFollowsEverySettingAndTheScreenAfterQuietFrames) {
  struct Case {
    const char* change;
    void (*apply)(CanvasScaler&);
    float scale;
  };
  // Reference 270 x 585 on a 540 x 1170 screen: every blend of the two ratios is 2.
  const Case cases[] = {
      {"nothing", [](CanvasScaler&) {}, 2},
      {"the reference resolution", [](CanvasScaler& s) { s.SetReferenceResolution({135, 585}); }, std::exp2(1.5f)},
      {"the match, with another reference", [](CanvasScaler& s) {
         s.SetReferenceResolution({135, 585});
         s.SetMatchWidthOrHeight(0);
       }, 4},
      {"the match mode", [](CanvasScaler& s) {
         s.SetReferenceResolution({135, 585});
         s.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
       }, 4},
      {"the scale mode", [](CanvasScaler& s) { s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize); }, 1},
      {"the constant factor", [](CanvasScaler& s) {
         s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
         s.SetScaleFactor(3);
       }, 3},
      {"the physical size", [](CanvasScaler& s) {
         s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
         s.SetPhysicalUnit(CanvasScaler::PhysicalUnit::Inches);
       }, 5},
      {"the dpi, in physical size", [](CanvasScaler& s) {
         s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
         s.SetPhysicalUnit(CanvasScaler::PhysicalUnit::Inches);
         Input::SetDpi(10);
       }, 10},
      {"the screen", [](CanvasScaler&) { Input::SetScreenSize({1080, 2340}); }, 4},
  };
  for (const Case& c : cases) {
    Input::SetScreenSize({540, 1170});
    Input::SetDpi(5);  // only the physical size reads it
    SceneObject& o = Create("Canvas");
    auto& canvas = o.AddComponent<Canvas>();
    auto& scaler = o.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({270, 585});
    scaler.SetMatchWidthOrHeight(0.5f);
    Step();
    Step();
    ASSERT_FLOAT_EQ(canvas.ScaleFactor(), 2) << c.change;
    c.apply(scaler);
    Step();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.scale) << c.change;
    EXPECT_EQ(canvas.SizeInUnits(), Input::ScreenSize() / c.scale) << c.change;
    Destroy(&o);
    Step();
  }
}

}  // namespace

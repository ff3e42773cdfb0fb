/*
 * Checks that UI setters report real changes through the counters of UiChanges, and that a canvas
 * still finds its new scale after frames in which nothing changed. The first two tests run tables
 * of closure pairs: one closure changes a value, the other writes back the value already held, and
 * the counters are read around both. The first table is held to the general count, the second to
 * the element and drawn counts while the general count stands still. The last test lets a canvas
 * settle, applies one case and compares the scale of the next frame.
 */
#include "platform/ui/UiChanges.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "UiFixture.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/SpriteMask.h"
#include "platform/ui/Text.h"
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
  // The camera gives the world camera case something other than null to set, since that case
  // switches between null and this camera.
  SceneObject& cameraObject = Create("Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  struct Case {
    const char* setter;
    // Both closures capture the components by reference and read the current value when called, so
    // "same" writes back whatever "change" has just set.
    std::function<void()> change, same;
  };
  // The rows run in order on the same components, so their values build up. A row that writes a
  // fixed value, such as the render mode or the padding, needs a different value to be there
  // first. Rows that halve or double need a start value other than 0, or "change" would change
  // nothing.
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
    // More than one count for a change is accepted here, because a reader of this counter just has
    // to see that it moved. The next test is stricter and wants exactly one.
    EXPECT_GT(UiChanges::Count(), before) << c.setter << ": a change not counted";
    // Read again after the change, so that its own counts are not blamed on the second call.
    const uint64_t changed = UiChanges::Count();
    c.same();
    EXPECT_EQ(UiChanges::Count(), changed) << c.setter << ": the same value counted as a change";
  }
}

// The setters of the parts the element list reads (alpha groups, ray flags, sprite masks) and
// of what is only drawn (colours, images, texts) count a change on their own count alone when
// they change the value, and nothing when they set the value already there: the hit tests
// trust the first, and a colour fading every frame must not make the layout look again.
TEST_F(UiChangesTest, EachPartSetterCountsARealChangeOnItsOwnCountOnly) {
  SceneObject& o = Create("Ui");
  auto& group = o.AddComponent<AlphaGroup>();
  auto& mask = o.AddComponent<SpriteMask>();
  auto& image = o.AddComponent<Image>();
  auto& text = o.CreateChild("Label").AddComponent<Text>();
  // Tells which counter a row belongs to. There is no name for the general count, because no row
  // in this table may move it.
  enum Count { Elements, Drawn };
  struct Case {
    const char* setter;
    Count count;
    std::function<void()> change, same;
  };
  // As in the table above, rows share their components and run in order. The colour row leaves an
  // alpha of 1, so the alpha row after it has a real change to make when it writes 0.25.
  const Case cases[] = {
      {"group alpha", Elements, [&] { group.SetAlpha(group.Alpha() / 2); }, [&] { group.SetAlpha(group.Alpha()); }},
      {"group interactable", Elements, [&] { group.SetInteractable(!group.Interactable()); },
       [&] { group.SetInteractable(group.Interactable()); }},
      {"group blocks rays", Elements, [&] { group.SetBlocksRaycasts(!group.BlocksRaycasts()); },
       [&] { group.SetBlocksRaycasts(group.BlocksRaycasts()); }},
      {"group ignores parents", Elements, [&] { group.SetIgnoreParentGroups(!group.IgnoreParentGroups()); },
       [&] { group.SetIgnoreParentGroups(group.IgnoreParentGroups()); }},
      {"ray target", Elements, [&] { image.SetRaycastTarget(!image.RaycastTarget()); },
       [&] { image.SetRaycastTarget(image.RaycastTarget()); }},
      {"mask graphic shown", Elements, [&] { mask.SetShowMaskGraphic(!mask.ShowMaskGraphic()); },
       [&] { mask.SetShowMaskGraphic(mask.ShowMaskGraphic()); }},
      {"colour", Drawn, [&] { image.SetColor({0.5f, 0, 0, 1}); }, [&] { image.SetColor(image.GetColor()); }},
      {"colour alpha", Drawn, [&] { image.SetColorAlpha(0.25f); }, [&] { image.SetColorAlpha(image.GetColor().a); }},
      {"tint", Drawn, [&] { image.SetTint({0.5f, 0.5f, 0.5f, 1}); }, [&] { image.SetTint(image.Tint()); }},
      {"sprite", Drawn, [&] { image.SetSpriteName("coin"); }, [&] { image.SetSpriteName(image.SpriteName()); }},
      {"fill method", Drawn, [&] { image.SetFillMethod(FillMethod::Radial360); },
       [&] { image.SetFillMethod(image.GetFillMethod()); }},
      {"fill amount", Drawn, [&] { image.SetFillAmount(0.5f); }, [&] { image.SetFillAmount(image.FillAmount()); }},
      {"fill origin", Drawn, [&] { image.SetFillOrigin(2); }, [&] { image.SetFillOrigin(image.GetFillOrigin()); }},
      {"fill clockwise", Drawn, [&] { image.SetFillClockwise(!image.FillClockwise()); },
       [&] { image.SetFillClockwise(image.FillClockwise()); }},
      {"preserve aspect", Drawn, [&] { image.SetPreserveAspect(!image.PreserveAspect()); },
       [&] { image.SetPreserveAspect(image.PreserveAspect()); }},
      {"image type", Drawn, [&] { image.SetImageType(ImageType::Sliced); },
       [&] { image.SetImageType(image.GetImageType()); }},
      {"slice border", Drawn, [&] { image.SetSliceBorder({1, 2, 3, 4}); },
       [&] { image.SetSliceBorder(image.GetSliceBorder()); }},
      {"pixels per unit", Drawn, [&] { image.SetPixelsPerUnitMultiplier(2); },
       [&] { image.SetPixelsPerUnitMultiplier(image.PixelsPerUnitMultiplier()); }},
      {"font size", Drawn, [&] { text.SetFontSize(text.FontSize() + 1); }, [&] { text.SetFontSize(text.FontSize()); }},
      {"text alignment", Drawn, [&] { text.SetAlignment(UiAlignment::LowerRight); },
       [&] { text.SetAlignment(text.Alignment()); }},
      {"bold", Drawn, [&] { text.SetBold(!text.Bold()); }, [&] { text.SetBold(text.Bold()); }},
      {"rich text", Drawn, [&] { text.SetRichText(!text.IsRichText()); }, [&] { text.SetRichText(text.IsRichText()); }},
      {"word wrap", Drawn, [&] { text.SetWordWrap(!text.WordWrap()); }, [&] { text.SetWordWrap(text.WordWrap()); }},
      {"text", Drawn, [&] { text.SetText("Wave 2"); }, [&] { text.SetText(text.GetText()); }},
  };
  // One snapshot of the three counters. The order matters: index 0 is the general count, 1 the
  // element count and 2 the drawn count, and the loop below picks its own counter by that index.
  const auto counts = [] {
    return std::array<uint64_t, 3>{UiChanges::Count(), UiChanges::ElementCount(), UiChanges::DrawnCount()};
  };
  for (const Case& c : cases) {
    const auto before = counts();
    c.change();
    const auto changed = counts();
    const size_t own = c.count == Elements ? 1 : 2;
    // Exactly one is wanted, so a setter that does its work through another counting setter must
    // not add a count of its own.
    EXPECT_EQ(changed[own], before[own] + 1) << c.setter << ": a change not counted once";
    // The two other counters must stand still. For a drawn row those are indexes 0 and 1, so a
    // colour that also raised the general count would fail here.
    for (size_t k = 0; k < 3; ++k) {
      if (k == own) continue;
      EXPECT_EQ(changed[k], before[k]) << c.setter << ": counted as another kind of change";
    }
    c.same();
    // Compares the whole snapshot, so a repeated value may not move any of the three counters.
    EXPECT_EQ(counts(), changed) << c.setter << ": the same value counted as a change";
  }
}

// A canvas answers its scale from what it worked out last while nothing it depends on changed:
// each of the setters, the screen and the dpi must reach the next answer.
TEST_F(UiChangesTest, TheRootScaleFollowsEverySettingAndTheScreenAfterQuietFrames) {
  struct Case {
    const char* change;
    // A plain function pointer, so the lambdas cannot capture. They reach the scaler through their
    // parameter, and the screen and dpi through the static Input calls.
    void (*apply)(CanvasScaler&);
    float scale;
  };
  // Reference 270 x 585 on a 540 x 1170 screen: every blend of the two ratios is 2.
  const Case cases[] = {
      {"nothing", [](CanvasScaler&) {}, 2},
      {"the reference resolution", [](CanvasScaler& s) { s.SetReferenceResolution({135, 585}); }, std::exp2(1.5f)},
      {"the match, with another reference", [](CanvasScaler& s) {
         // With this reference the ratios differ: 540 / 135 = 4 in width and 1170 / 585 = 2 in
         // height. A match of 0 takes the width ratio alone, so 4. With the first reference both
         // ratios are 2 and a lost match setting would not show. The case before this one keeps
         // the match at 0.5, which blends the logarithms: (2 + 1) / 2 = 1.5, and 2 to the power of
         // 1.5 is about 2.83.
         s.SetReferenceResolution({135, 585});
         s.SetMatchWidthOrHeight(0);
       }, 4},
      {"the match mode", [](CanvasScaler& s) {
         // Ratios of 4 and 2 again. Shrink takes the larger one and leaves the match of 0.5 out of
         // account.
         s.SetReferenceResolution({135, 585});
         s.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
       }, 4},
      {"the scale mode", [](CanvasScaler& s) { s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize); }, 1},
      {"the constant factor", [](CanvasScaler& s) {
         // In this mode the factor is the scale itself and the screen size plays no part. The case
         // before this one shows the factor's default of 1.
         s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
         s.SetScaleFactor(3);
       }, 3},
      {"the physical size", [](CanvasScaler& s) {
         // One unit is one inch here, so the scale equals the dpi of 5 set at the start of the
         // case.
         s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
         s.SetPhysicalUnit(CanvasScaler::PhysicalUnit::Inches);
       }, 5},
      {"the dpi, in physical size", [](CanvasScaler& s) {
         s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
         s.SetPhysicalUnit(CanvasScaler::PhysicalUnit::Inches);
         // The dpi is not a setting of the scaler, so this case shows that a change made outside
         // the canvas and its scaler is noticed as well.
         Input::SetDpi(10);
       }, 10},
      {"the screen", [](CanvasScaler&) { Input::SetScreenSize({1080, 2340}); }, 4},
  };
  for (const Case& c : cases) {
    // Input is shared between the cases, and the dpi and screen cases change it, so both values
    // are put back before each new canvas.
    Input::SetScreenSize({540, 1170});
    Input::SetDpi(5);  // only the physical size reads it
    SceneObject& o = Create("Canvas");
    auto& canvas = o.AddComponent<Canvas>();
    auto& scaler = o.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({270, 585});
    scaler.SetMatchWidthOrHeight(0.5f);
    // The second frame has no change in it, so the canvas can answer from its kept result. A
    // setting that fails to reach that result would then leave the old scale of 2 standing below.
    Step();
    Step();
    // Pins the starting point, so that a wrong result further down comes from the applied change.
    // A failure here ends the whole test, not just this case.
    ASSERT_FLOAT_EQ(canvas.ScaleFactor(), 2) << c.change;
    c.apply(scaler);
    Step();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.scale) << c.change;
    // The size must follow the same new scale. In the screen case, 1080 / 270 and 2340 / 585 are
    // both 4, so the canvas measures 270 x 585 units again.
    EXPECT_EQ(canvas.SizeInUnits(), Input::ScreenSize() / c.scale) << c.change;
    // Each case builds its own canvas. The frame after Destroy runs before the next one is
    // created.
    Destroy(&o);
    Step();
  }
}

}  // namespace

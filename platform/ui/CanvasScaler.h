#pragma once
// How a root canvas's units map to screen pixels. Beside a Canvas on the same object.
//
// ScaleWithScreenSize, MatchWidthOrHeight: the scale blends the width and height ratios of the
// screen to the reference resolution in log space,
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight),
// Expand takes the smaller ratio, Shrink the larger. ConstantPixelSize uses `scaleFactor`;
// ConstantPhysicalSize keeps sizes in `physicalUnit`s from the screen dpi.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/UiChanges.h"

namespace platform {

class CanvasScaler : public Component {
public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
  enum class PhysicalUnit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

  // Its settings; each setter that changes one bumps UiChanges.
  ScaleMode UiScaleMode() const { return _uiScaleMode; }
  void SetUiScaleMode(ScaleMode mode) { UiChanges::Set(_uiScaleMode, mode); }
  // ConstantPixelSize: canvas units to pixels.
  float ScaleFactorSetting() const { return _scaleFactor; }
  void SetScaleFactor(float scale) { UiChanges::Set(_scaleFactor, scale); }
  Vec2 ReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vec2 resolution) { UiChanges::Set(_referenceResolution, resolution); }
  ScreenMatchMode MatchMode() const { return _screenMatchMode; }
  void SetScreenMatchMode(ScreenMatchMode mode) { UiChanges::Set(_screenMatchMode, mode); }
  float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match) { UiChanges::Set(_matchWidthOrHeight, match); }
  PhysicalUnit Unit() const { return _physicalUnit; }
  void SetPhysicalUnit(PhysicalUnit unit) { UiChanges::Set(_physicalUnit, unit); }
  float FallbackScreenDpi() const { return _fallbackScreenDPI; }
  void SetFallbackScreenDpi(float dpi) { UiChanges::Set(_fallbackScreenDPI, dpi); }
  float DefaultSpriteDpi() const { return _defaultSpriteDPI; }
  void SetDefaultSpriteDpi(float dpi) { UiChanges::Set(_defaultSpriteDPI, dpi); }
  float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float pixels) { UiChanges::Set(_referencePixelsPerUnit, pixels); }

  // The scale for a screen of `pixels` at `dpi` (0 or less: unknown); never 0 or negative.
  float ScaleFactorFor(Vec2 pixels, float dpi) const;
  // For the current device.
  float CurrentScaleFactor() const;

private:
  ScaleMode _uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float _scaleFactor = 1;
  Vec2 _referenceResolution{946, 2048};
  ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float _matchWidthOrHeight = 0.75f;
  PhysicalUnit _physicalUnit = PhysicalUnit::Points;
  float _fallbackScreenDPI = 96;
  float _defaultSpriteDPI = 96;
  float _referencePixelsPerUnit = 100;

  // The last blend worked out (two logarithms and a power, asked several times a frame).
  mutable float _blendRx = 0, _blendRy = 0, _blendMatch = 0, _blend = 1;
  // The inputs it was last worked out from, as given.
  mutable bool _blendValid = false;
  mutable Vec2 _blendPixels{0, 0}, _blendReference{0, 0};
  mutable float _blendMatchSetting = 0;
};

}  // namespace platform

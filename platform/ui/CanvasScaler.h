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

namespace platform {

class CanvasScaler : public Component {
public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
  enum class PhysicalUnit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;
  Vec2 referenceResolution{946, 2048};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.75f;
  PhysicalUnit physicalUnit = PhysicalUnit::Points;
  float fallbackScreenDPI = 96;
  float defaultSpriteDPI = 96;
  float referencePixelsPerUnit = 100;

  // The scale for a screen of `pixels` at `dpi` (0 or less: unknown); never 0 or negative.
  float ScaleFactorFor(Vec2 pixels, float dpi) const;
  // For the current device.
  float CurrentScaleFactor() const;

private:
  // The last blend worked out (two logarithms and a power, asked several times a frame).
  mutable float _blendRx = 0, _blendRy = 0, _blendMatch = 0, _blend = 1;
  // The inputs it was last worked out from, as given.
  mutable bool _blendValid = false;
  mutable Vec2 _blendPixels{0, 0}, _blendReference{0, 0};
  mutable float _blendMatchSetting = 0;
};

}  // namespace platform

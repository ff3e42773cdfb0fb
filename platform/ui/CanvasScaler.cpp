/*
 * Turns a screen size and dpi into pixels per canvas unit, by the chosen scale mode. The constant
 * modes return directly; the screen-size mode compares the screen with the reference resolution
 * and keeps its last blend in mutable fields, so a const call may write to the object.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace platform {
namespace {

float UnitsPerInch(CanvasScaler::PhysicalUnit unit) {
  switch (unit) {
    case CanvasScaler::PhysicalUnit::Centimeters: return 2.54f;
    case CanvasScaler::PhysicalUnit::Millimeters: return 25.4f;
    case CanvasScaler::PhysicalUnit::Inches: return 1;
    case CanvasScaler::PhysicalUnit::Points: return 72;
    case CanvasScaler::PhysicalUnit::Picas: return 6;
  }
  return 72;
}

// Zero, negative, infinite and NaN scales become 1, because canvases divide the screen size by the
// result.
float Usable(float scale) { return std::isfinite(scale) && scale > 0 ? scale : 1.0f; }

}  // namespace

float CanvasScaler::ScaleFactorFor(Vec2 pixels, float dpi) const {
  // The blend asked for again with the same inputs (most calls): the answer worked out for them.
  if (_blendValid && _uiScaleMode == ScaleMode::ScaleWithScreenSize &&
      _screenMatchMode == ScreenMatchMode::MatchWidthOrHeight && pixels == _blendPixels &&
      _referenceResolution == _blendReference && _matchWidthOrHeight == _blendMatchSetting)
    return _blend;
  switch (_uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return Usable(_scaleFactor);
    case ScaleMode::ConstantPhysicalSize: {
      const float d = dpi > 0 ? dpi : _fallbackScreenDPI;
      // Pixels per inch over units per inch: 96 dpi in points gives 96 / 72, about 1.33 pixels per
      // unit.
      return Usable(d / UnitsPerInch(_physicalUnit));
    }
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  // Keeps zero out of the divisions and the logarithms below.
  if (pixels.x <= 0 || pixels.y <= 0 || _referenceResolution.x <= 0 || _referenceResolution.y <= 0) return 1;
  const float rx = pixels.x / _referenceResolution.x;
  const float ry = pixels.y / _referenceResolution.y;
  switch (_screenMatchMode) {
    case ScreenMatchMode::Expand: return Usable(std::min(rx, ry));
    case ScreenMatchMode::Shrink: return Usable(std::max(rx, ry));
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
  if (rx != _blendRx || ry != _blendRy || match != _blendMatch) {
    const float logWidth = std::log2(rx);
    const float logHeight = std::log2(ry);
    _blendRx = rx;
    _blendRy = ry;
    _blendMatch = match;
    // Ratios 1 and 4 with a match of 0.5 have logarithms 0 and 2, so the blend is 2^1 = 2, where a
    // plain average would give 2.5.
    _blend = Usable(std::exp2(logWidth + (logHeight - logWidth) * match));
  }
  _blendValid = true;
  _blendPixels = pixels;
  _blendReference = _referenceResolution;
  // Stored as set, not clamped, because the shortcut at the top compares it with the raw setting.
  _blendMatchSetting = _matchWidthOrHeight;
  return _blend;
}

float CanvasScaler::CurrentScaleFactor() const { return ScaleFactorFor(Input::ScreenSize(), Input::Dpi()); }

}  // namespace platform

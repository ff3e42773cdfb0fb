/*
 * Works out the geometry of partly filled and sliced images, and keeps the fill amount within
 * 0..1.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Image::SetFillAmount(float amount) {
  // NaN is tested first because std::clamp would pass it through.
  UiChanges::SetDrawn(_fillAmount, std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f));
}

platform::Rect Image::FilledRect(const platform::Rect& full) const {
  platform::Rect r = full;
  if (_fillMethod == FillMethod::Horizontal) {
    r.width = full.width * _fillAmount;
    // Filling from the right moves the left edge: a width of 200 at 0.25 leaves 50, shifted by
    // 150.
    if (_fillOrigin == OriginRight) r.x = full.x + full.width - r.width;
  } else if (_fillMethod == FillMethod::Vertical) {
    r.height = full.height * _fillAmount;
    if (_fillOrigin == OriginTop) r.y = full.y + full.height - r.height;
  }
  return r;
}

void Image::SliceStops(Vec2 size, float (&xs)[4], float (&ys)[4]) const {
  const float multiplier = _pixelsPerUnitMultiplier > 0 ? _pixelsPerUnitMultiplier : 1;
  const auto stops = [multiplier](float length, float low, float high, float (&out)[4]) {
    float a = length > 0 ? std::max(low, 0.0f) / multiplier / length : 0;
    float b = length > 0 ? std::max(high, 0.0f) / multiplier / length : 0;
    // Borders of 30 and 30 on a length of 40 give 0.75 each; shrinking makes them 0.5, so they
    // meet without crossing and the centre vanishes.
    if (a + b > 1) {
      const float shrink = 1 / (a + b);
      a *= shrink;
      b *= shrink;
    }
    out[0] = 0;
    out[1] = a;
    out[2] = 1 - b;
    out[3] = 1;
  };
  stops(size.x, _sliceBorder.left, _sliceBorder.right, xs);
  stops(size.y, _sliceBorder.bottom, _sliceBorder.top, ys);
}

}  // namespace platform

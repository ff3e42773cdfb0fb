#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

platform::Rect Image::FilledRect(const platform::Rect& full) const {
  platform::Rect r = full;
  if (fillMethod == FillMethod::Horizontal) {
    r.width = full.width * _fillAmount;
    if (fillOrigin == OriginRight) r.x = full.x + full.width - r.width;
  } else if (fillMethod == FillMethod::Vertical) {
    r.height = full.height * _fillAmount;
    if (fillOrigin == OriginTop) r.y = full.y + full.height - r.height;
  }
  return r;
}

}  // namespace platform

/*
 * Turns the ranges of a collect animation's settings into concrete values: random path offsets and
 * an icon count for an amount.
 */
#include "framework/vault/UiCollectData.h"

#include <cmath>

#include "platform/base/Random.h"

namespace framework::vault {

float UiCollectData::RollHorizontalShift() const {
  return platform::Random::Range(_horizontalShiftBounds.x, _horizontalShiftBounds.y);
}

float UiCollectData::RollVerticalShift() const {
  return platform::Random::Range(_verticalShiftBounds.x, _verticalShiftBounds.y);
}

// With the default ranges, 505 gives t = 495 / 990 = 0.5 and so 10 + 90 * 0.5 = 55 icons.
int UiCollectData::GetObjectsCount(float currencyAmount) const {
  const float span = _currencyAmount.y - _currencyAmount.x;
  float t = span != 0 ? (currencyAmount - _currencyAmount.x) / span : (currencyAmount >= _currencyAmount.y ? 1.0f : 0.0f);
  // std::clamp would let a NaN through, so it counts as the lower end.
  if (!std::isfinite(t)) t = 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float count = static_cast<float>(_collectObjectsAmount.x) +
                      (static_cast<float>(_collectObjectsAmount.y) - static_cast<float>(_collectObjectsAmount.x)) * t;
  return std::clamp(static_cast<int>(std::lround(count)), 0, kMaxObjects);
}

}  // namespace framework::vault

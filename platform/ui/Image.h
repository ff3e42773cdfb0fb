#pragma once
// A sprite (by name) or a plain colour quad over the element's rectangle, optionally filled in
// part: Horizontal and Vertical fills cut the rectangle, Radial360 sweeps an angle.

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
  // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
  // Radial360: the sweep starts at 0 bottom, 1 right, 2 top, 3 left.
  enum FillOrigin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };

  Image() : Graphic(true) {}

  std::string spriteName;  // empty: a plain quad of the colour
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360
  bool preserveAspect = false;

  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1 (a non-number counts as 0).
  void SetFillAmount(float amount);

  // The part of `full` a Horizontal or Vertical fill shows (all of it for other methods).
  platform::Rect FilledRect(const platform::Rect& full) const;

private:
  float _fillAmount = 1;
};

}  // namespace platform

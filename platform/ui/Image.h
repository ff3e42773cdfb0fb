#pragma once
// A sprite (by name) or a plain colour quad over the element's rectangle, optionally filled in
// part: Horizontal and Vertical fills cut the rectangle, Radial360 sweeps an angle.
//
// A Sliced image (a panel) keeps the sprite's borders at their size and stretches the rest: the
// corners are drawn as they are, the edges stretch along the rectangle's sides and the centre both
// ways. `sliceBorder` gives the border in sprite pixels (left, bottom, right, top); on the
// rectangle a border is that many canvas units divided by `pixelsPerUnitMultiplier`, shrunk in
// proportion when the rectangle is smaller than its two borders. Fills do not apply to it.

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class ImageType { Simple, Sliced };

struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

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
  ImageType type = ImageType::Simple;
  SliceBorder sliceBorder;
  float pixelsPerUnitMultiplier = 1;

  bool IsSliced() const { return type == ImageType::Sliced && !spriteName.empty() && !sliceBorder.IsZero(); }
  // The fractions of the rectangle ([0] left to [3] right, bottom to top) where a sliced image's
  // borders end, for a rectangle of `size` canvas units.
  void SliceStops(Vec2 size, float (&xs)[4], float (&ys)[4]) const;

  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1 (a non-number counts as 0).
  void SetFillAmount(float amount);

  // The part of `full` a Horizontal or Vertical fill shows (all of it for other methods).
  platform::Rect FilledRect(const platform::Rect& full) const;

private:
  float _fillAmount = 1;
};

}  // namespace platform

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
  bool operator==(const SliceBorder&) const = default;
};

class Image : public Graphic {
public:
  // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
  // Radial360: the sweep starts at 0 bottom, 1 right, 2 top, 3 left.
  enum FillOrigin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };

  Image() : Graphic(true) {}

  // Its settings; each setter that changes one bumps UiChanges::DrawnCount().
  const std::string& SpriteName() const { return _spriteName; }  // empty: a plain quad of the colour
  void SetSpriteName(const std::string& name) { UiChanges::SetDrawn(_spriteName, name); }
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { UiChanges::SetDrawn(_fillMethod, method); }
  int GetFillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { UiChanges::SetDrawn(_fillOrigin, origin); }
  bool FillClockwise() const { return _fillClockwise; }  // Radial360
  void SetFillClockwise(bool clockwise) { UiChanges::SetDrawn(_fillClockwise, clockwise); }
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool preserve) { UiChanges::SetDrawn(_preserveAspect, preserve); }
  ImageType GetImageType() const { return _type; }
  void SetImageType(ImageType type) { UiChanges::SetDrawn(_type, type); }
  const SliceBorder& GetSliceBorder() const { return _sliceBorder; }
  void SetSliceBorder(const SliceBorder& border) { UiChanges::SetDrawn(_sliceBorder, border); }
  float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
  void SetPixelsPerUnitMultiplier(float multiplier) { UiChanges::SetDrawn(_pixelsPerUnitMultiplier, multiplier); }

  bool IsSliced() const { return _type == ImageType::Sliced && !_spriteName.empty() && !_sliceBorder.IsZero(); }
  // The fractions of the rectangle ([0] left to [3] right, bottom to top) where a sliced image's
  // borders end, for a rectangle of `size` canvas units.
  void SliceStops(Vec2 size, float (&xs)[4], float (&ys)[4]) const;

  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1 (a non-number counts as 0).
  void SetFillAmount(float amount);

  // The part of `full` a Horizontal or Vertical fill shows (all of it for other methods).
  platform::Rect FilledRect(const platform::Rect& full) const;

private:
  std::string _spriteName;
  FillMethod _fillMethod = FillMethod::None;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  bool _preserveAspect = false;
  ImageType _type = ImageType::Simple;
  SliceBorder _sliceBorder;
  float _pixelsPerUnitMultiplier = 1;
  float _fillAmount = 1;
};

}  // namespace platform

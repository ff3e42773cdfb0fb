#pragma once
// Which rows of a render target a flat convex shape covers from edge to edge, so that what it
// draws needs no clear beneath it.

#include <span>

#include "platform/core/MathTypes.h"

namespace platform {

// Rows `first` to `last` of the target, counted from the bottom; empty when last < first.
struct RowSpan {
  int first = 0;
  int last = -1;
  bool Empty() const { return last < first; }
};

// The rows whose every pixel centre lies inside the convex polygon `corners` (in order round
// it, in the shape's own space) drawn through `clipFromLocal` onto a `width` x `height` target,
// with a pixel to spare at the top and bottom. The polygon is clipped at the near and far planes
// first. The corners go counter-clockwise round the shape's front as the target shows it; a
// polygon turned away (a culled back face), behind the camera, or not reaching both sides of
// the target covers no row.
RowSpan CoveredRows(const Mat4& clipFromLocal, std::span<const Vec3> corners, int width, int height);

}  // namespace platform

#include "platform/frontend/CoveredRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr size_t kMaxCorners = 16;

// A polygon in clip space, small and fixed in size: no allocation per frame.
struct Polygon {
  std::array<Vec4, kMaxCorners> points;
  size_t count = 0;
};

// Keeps the part of `in` where distance(p) >= 0 (Sutherland-Hodgman against one plane).
template <class Distance>
Polygon ClipAgainst(const Polygon& in, Distance distance) {
  Polygon out;
  for (size_t i = 0; i < in.count; ++i) {
    const Vec4& a = in.points[i];
    const Vec4& b = in.points[(i + 1) % in.count];
    const float da = distance(a), db = distance(b);
    if (da >= 0 && out.count < kMaxCorners) out.points[out.count++] = a;
    if ((da >= 0) != (db >= 0) && out.count < kMaxCorners) out.points[out.count++] = a + (b - a) * (da / (da - db));
  }
  return out;
}

// Where the vertical line x = `x` crosses the polygon: false when it misses.
bool SpanAt(const std::array<Vec2, kMaxCorners>& p, size_t count, float x, float& low, float& high) {
  low = std::numeric_limits<float>::infinity();
  high = -low;
  for (size_t i = 0; i < count; ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % count];
    if (a.x == x) {
      low = std::min(low, a.y);
      high = std::max(high, a.y);
    }
    if ((a.x < x && b.x > x) || (a.x > x && b.x < x)) {
      const float y = a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
      low = std::min(low, y);
      high = std::max(high, y);
    }
  }
  return low <= high;
}

}  // namespace

RowSpan CoveredRows(const Mat4& clipFromLocal, std::span<const Vec3> corners, int width, int height) {
  if (corners.size() < 3 || corners.size() > kMaxCorners - 2 || width < 1 || height < 1) return {};
  Polygon polygon;
  for (const Vec3& c : corners) polygon.points[polygon.count++] = clipFromLocal * Vec4(c, 1);
  polygon = ClipAgainst(polygon, [](const Vec4& p) { return p.z + p.w; });  // near
  polygon = ClipAgainst(polygon, [](const Vec4& p) { return p.w - p.z; });  // far
  if (polygon.count < 3) return {};
  std::array<Vec2, kMaxCorners> screen;
  for (size_t i = 0; i < polygon.count; ++i) {
    const Vec4& p = polygon.points[i];
    if (!(p.w > 1e-6f)) return {};
    screen[i] = {(p.x / p.w + 1) * 0.5f * static_cast<float>(width), (p.y / p.w + 1) * 0.5f * static_cast<float>(height)};
    if (!std::isfinite(screen[i].x) || !std::isfinite(screen[i].y)) return {};
  }
  // Turned away: a back face, which is culled.
  float twiceArea = 0;
  for (size_t i = 0; i < polygon.count; ++i) {
    const Vec2 a = screen[i], b = screen[(i + 1) % polygon.count];
    twiceArea += a.x * b.y - b.x * a.y;
  }
  if (!(twiceArea > 0)) return {};
  // Convex: the rows where both side lines of the target lie inside hold every pixel between.
  float low0, high0, low1, high1;
  if (!SpanAt(screen, polygon.count, 0, low0, high0) ||
      !SpanAt(screen, polygon.count, static_cast<float>(width), low1, high1))
    return {};
  const float low = std::max(low0, low1) + 1, high = std::min(high0, high1) - 1;
  // Row r's centres are at r + 0.5.
  const float first = std::ceil(low - 0.5f), last = std::floor(high - 0.5f);
  RowSpan rows;
  rows.first = static_cast<int>(std::clamp(first, 0.0f, static_cast<float>(height)));
  rows.last = static_cast<int>(std::clamp(last, -1.0f, static_cast<float>(height - 1)));
  return rows;
}

}  // namespace platform

/*
 * Answers closest-point, bounds and ray queries for a box, sphere or capsule in world space. Boxes
 * are handled by turning the query into the box's own axes and the result back; a capsule is
 * treated as all points within a radius of a segment. Raycast leaves its distance untouched on a
 * miss.
 */
#include "platform/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace platform {
namespace {

Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A zero-length segment, as in a capsule shrunk to a sphere, would otherwise divide by zero.
  if (len2 <= 0) return a;
  float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Entry distance of a ray into a sphere; false when it misses or starts inside.
bool RaySphere(const Vec3& origin, const Vec3& dir, const Vec3& center, float radius, float& t) {
  // Solves t² + 2bt + c = 0 for a unit `dir`. From 5 units away, straight at a sphere of radius 1:
  // c = 24, b = -5, h = 1, so t = 4.
  Vec3 oc = origin - center;
  float c = glm::dot(oc, oc) - radius * radius;
  if (c < 0) return false;
  float b = glm::dot(oc, dir);
  if (b > 0) return false;  // outside and moving away
  float h = b * b - c;
  if (h < 0) return false;
  t = -b - std::sqrt(h);
  return true;
}

}  // namespace

Vec3 ColliderGeometry::SegmentStart() const { return center - math::RotateAxis(rotation, axis) * halfSegment; }
Vec3 ColliderGeometry::SegmentEnd() const { return center + math::RotateAxis(rotation, axis) * halfSegment; }

Vec3 ColliderGeometry::ClosestPoint(const Vec3& p) const {
  switch (kind) {
    case ShapeKind::Box: {
      Vec3 local = glm::inverse(rotation) * (p - center);
      Vec3 clamped = glm::clamp(local, -halfExtents, halfExtents);
      // Clamping changed nothing, so the point is inside; returning `p` itself avoids rounding
      // from the two rotations.
      if (clamped == local) return p;
      return center + rotation * clamped;
    }
    case ShapeKind::Sphere: {
      Vec3 d = p - center;
      float len = glm::length(d);
      // Also catches a point at the very centre, where the division below would fail.
      if (len <= radius) return p;
      return center + d * (radius / len);
    }
    case ShapeKind::Capsule: {
      Vec3 q = ClosestOnSegment(SegmentStart(), SegmentEnd(), p);
      Vec3 d = p - q;
      float len = glm::length(d);
      if (len <= radius) return p;
      return q + d * (radius / len);
    }
  }
  return p;
}

Bounds ColliderGeometry::Bounds() const {
  switch (kind) {
    case ShapeKind::Box: {
      glm::mat3 r = glm::mat3_cast(rotation);
      Vec3 e{0, 0, 0};
      // Each turned box axis adds its reach along the world axes: a unit half extent cube turned
      // 45 degrees about y reaches about 0.707 + 0.707 = 1.414 along x.
      for (int column = 0; column < 3; ++column) e += glm::abs(r[column]) * halfExtents[column];
      return {center, e};
    }
    case ShapeKind::Sphere:
      return {center, Vec3(radius)};
    case ShapeKind::Capsule: {
      // The segment is center ± its rotated half.
      return {center, glm::abs(math::RotateAxis(rotation, axis) * halfSegment) + Vec3(radius)};
    }
  }
  return {center, Vec3(0)};
}

bool ColliderGeometry::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
                               Vec3& normal) const {
  float t = 0;
  switch (kind) {
    case ShapeKind::Box: {
      Quat inv = glm::inverse(rotation);
      Vec3 o = inv * (origin - center);
      Vec3 d = inv * dir;
      // The ray is inside the box where its intervals between the three pairs of faces overlap:
      // from the latest entry to the earliest exit.
      float enter = -INFINITY, exit = INFINITY;
      int enterAxis = -1;
      for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces either misses outright or is not limited by them; dividing
        // by `d[i]` would be meaningless.
        if (std::fabs(d[i]) < 1e-12f) {
          if (std::fabs(o[i]) > halfExtents[i]) return false;
          continue;
        }
        float t0 = (-halfExtents[i] - o[i]) / d[i];
        float t1 = (halfExtents[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
          enter = t0;
          enterAxis = i;
        }
        exit = std::min(exit, t1);
      }
      // Entry after exit is a miss; a negative entry means the box is behind the origin or around
      // it. An origin exactly on a face, heading in, hits at 0.
      if (enterAxis < 0 || enter > exit || enter < 0) return false;
      t = enter;
      Vec3 n{0, 0, 0};
      // The face that was entered last looks back against the ray.
      n[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
      normal = rotation * n;
      break;
    }
    case ShapeKind::Sphere:
      if (!RaySphere(origin, dir, center, radius, t)) return false;
      normal = glm::normalize(origin + dir * t - center);
      break;
    case ShapeKind::Capsule: {
      Vec3 a = SegmentStart(), b = SegmentEnd();
      Vec3 start = ClosestOnSegment(a, b, origin);
      // Tested against the whole capsule first: a ray starting in the cylinder part, outside both
      // cap spheres, could otherwise report a hit on a cap from within.
      if (glm::dot(origin - start, origin - start) < radius * radius) return false;
      // The nearest of the two cap spheres and the side of the cylinder between them.
      float best = INFINITY, candidate = 0;
      auto consider = [&](float value) { best = std::min(best, value); };
      if (RaySphere(origin, dir, a, radius, candidate)) consider(candidate);
      if (RaySphere(origin, dir, b, radius, candidate)) consider(candidate);
      Vec3 ab = b - a;
      float length = glm::length(ab);
      if (length > 1e-6f) {
        Vec3 u = ab / length;
        Vec3 oa = origin - a;
        Vec3 dp = dir - u * glm::dot(dir, u);  // the parts across the axis
        Vec3 op = oa - u * glm::dot(oa, u);
        // With the motion along the axis removed, the side becomes a circle test. A ray parallel
        // to the axis has `qa` near 0 and can only enter through a cap.
        float qa = glm::dot(dp, dp);
        if (qa > 1e-12f) {
          float qb = glm::dot(op, dp);
          float qc = glm::dot(op, op) - radius * radius;
          float h = qb * qb - qa * qc;
          if (h >= 0) {
            candidate = (-qb - std::sqrt(h)) / qa;
            float along = glm::dot(oa + dir * candidate, u);
            // The cylinder is infinite in the equation, so a hit counts only between the cap
            // centres; beyond them the spheres decide.
            if (candidate >= 0 && along >= 0 && along <= length) consider(candidate);
          }
        }
      }
      if (best == INFINITY) return false;
      t = best;
      Vec3 p = origin + dir * t;
      Vec3 out = p - ClosestOnSegment(a, b, p);
      float len = glm::length(out);
      // A hit on the segment itself, possible with radius 0, has no outward direction, so the
      // normal faces back along the ray.
      normal = len > 0 ? out / len : -dir;
      break;
    }
  }
  // `normal` may already be written here, so it is meaningful only when the result is true.
  if (t > maxDistance) return false;
  distance = t;
  return true;
}

}  // namespace platform

#pragma once
// The world-space shape of one collision volume, resolved from a collider's own sizes and its
// object's world transform (position, rotation and lossy scale). All exact shape maths —
// closest point, bounds, ray intersection — lives here, analytically, so queries never depend
// on the collision library's margins or tolerances.

#include "platform/core/MathTypes.h"
#include "platform/physics/Bounds.h"

namespace platform {

enum class ShapeKind { Box, Sphere, Capsule };

struct ColliderGeometry {
  ShapeKind kind = ShapeKind::Box;
  Vec3 center{0, 0, 0};       // world
  Quat rotation{1, 0, 0, 0};  // world
  Vec3 halfExtents{0, 0, 0};  // box
  float radius = 0;           // sphere, capsule
  float halfSegment = 0;      // capsule: half the distance between the centres of its two caps
  int axis = 1;               // capsule: 0, 1, 2 = local x, y, z

  // The point of the volume nearest to `p`; `p` itself when it lies inside or on the surface.
  Vec3 ClosestPoint(const Vec3& p) const;
  platform::Bounds Bounds() const;
  // Nearest entry of the ray into the volume within `maxDistance`. A ray that starts inside
  // the volume does not hit it. `direction` must be of unit length.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance, Vec3& normal) const;

  // Capsule only: the world centres of its two caps.
  Vec3 SegmentStart() const;
  Vec3 SegmentEnd() const;
};

}  // namespace platform

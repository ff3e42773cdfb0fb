/*
 * Derives the world-space sphere from the local radius and the object's transform, and marks the
 * geometry changed when the radius is set.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include <glm/common.hpp>

#include "platform/core/Transform.h"

namespace platform {

void SphereCollider::SetRadius(float radius) {
  _radius = std::fabs(radius);
  MarkGeometryChanged();
}

ColliderGeometry SphereCollider::ComputeWorldGeometry() const {
  const Transform& t = transform();
  Vec3 s = glm::abs(t.LossyScale());
  ColliderGeometry g;
  g.kind = ShapeKind::Sphere;
  g.center = WorldCenter();
  g.rotation = t.Rotation();
  // Radius 0.5 under scale (1, -3, 2) gives 1.5.
  g.radius = _radius * std::fmax(s.x, std::fmax(s.y, s.z));
  return g;
}

}  // namespace platform

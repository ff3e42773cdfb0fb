/*
 * Resolves a capsule's local sizes into the world shape the base class's queries use, computed
 * afresh on each call; setters store the value before reporting the change.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "platform/base/Log.h"
#include "platform/core/Transform.h"

namespace platform {

void CapsuleCollider::SetRadius(float radius) {
  _radius = std::fabs(radius);
  MarkGeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = std::fabs(height);
  MarkGeometryChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log::Errorf("CapsuleCollider \"{}\": direction {} is not an axis (0 = x, 1 = y, 2 = z)", Name(), axis);
    return;
  }
  _direction = axis;
  MarkGeometryChanged();
}

ColliderGeometry CapsuleCollider::ComputeWorldGeometry() const {
  const Transform& t = transform();
  // Mirrored objects have negative scale, which would make the radius or length negative.
  Vec3 s = glm::abs(t.LossyScale());
  // The modulo wraps round: axis 1 reads 2 and 0.
  float radial = std::fmax(s[(_direction + 1) % 3], s[(_direction + 2) % 3]);
  ColliderGeometry g;
  g.kind = ShapeKind::Capsule;
  g.center = WorldCenter();
  g.rotation = t.Rotation();
  g.axis = _direction;
  g.radius = _radius * radial;
  // Defaults at scale 1 give 2 * 0.5 - 0.5 = 0.5; a height of 0.8 would give -0.1, clamped to 0.
  g.halfSegment = std::fmax(0.0f, _height * s[_direction] * 0.5f - g.radius);
  return g;
}

}  // namespace platform

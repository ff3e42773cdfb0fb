/*
 * Resolves a box's local size and centre into world-space geometry on each request.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/core/Transform.h"

namespace platform {

void BoxCollider::SetSize(const Vec3& size) {
  _size = glm::abs(size);
  MarkGeometryChanged();
}

ColliderGeometry BoxCollider::ComputeWorldGeometry() const {
  const Transform& t = transform();
  ColliderGeometry g;
  g.kind = ShapeKind::Box;
  g.center = t.TransformPoint(Center());
  g.rotation = t.Rotation();
  // The scale may be negative when mirrored: size 2 at scale -3 gives half extent 3.
  g.halfExtents = _size * glm::abs(t.LossyScale()) * 0.5f;
  return g;
}

}  // namespace platform

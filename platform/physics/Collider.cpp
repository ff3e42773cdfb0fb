#include "platform/physics/Collider.h"

#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Collider::~Collider() {
  if (_world) _world->Release(*this);
}

void Collider::SetCenter(const Vec3& center) {
  _center = center;
  MarkGeometryChanged();
}

Bounds Collider::Bounds() const { return ComputeWorldGeometry().Bounds(); }

Vec3 Collider::ClosestPoint(const Vec3& worldPoint) const { return ComputeWorldGeometry().ClosestPoint(worldPoint); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  float len = glm::length(ray.direction);
  if (!(len > 0) || !(maxDistance >= 0)) return false;
  Vec3 dir = ray.direction / len;
  float distance = 0;
  Vec3 normal;
  if (!ComputeWorldGeometry().Raycast(ray.origin, dir, maxDistance, distance, normal)) return false;
  hit.point = ray.origin + dir * distance;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = const_cast<Collider*>(this);
  return true;
}

Body* Collider::AttachedBody() const { return GetComponentInParent<Body>(); }

int Collider::Layer() const { return sceneObject().Layer(); }

void Collider::OnEnable() { PhysicsWorld::Get().Register(*this); }

void Collider::OnDisable() {
  if (_world && _inWorld) _world->Unregister(*this);
}

}  // namespace platform

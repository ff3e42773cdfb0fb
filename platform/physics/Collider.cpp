#include "platform/physics/Collider.h"

#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Collider::~Collider() {
  if (_world) _world->Release(*this);
}

void Collider::MarkGeometryChanged() {
  ++_geometryVersion;
  if (_world) _world->GeometryChanged(*this);
}

void Collider::SetCenter(const Vec3& center) {
  _center = center;
  MarkGeometryChanged();
}

Vec3 Collider::WorldCenter() const {
  const Transform& t = transform();
  if (_center == Vec3(0)) return t.Position();
  // A root's centre off its origin along one local axis (a standing capsule's, say): that
  // column of its matrix, scaled and moved. The full product only adds the terms of the zero
  // coordinates, which can change nothing but the sign of a zero.
  const int axes = (_center.x != 0) + (_center.y != 0) + (_center.z != 0);
  if (!t.IsRoot() || axes != 1) return t.TransformPoint(_center);
  const int axis = _center.x != 0 ? 0 : _center.y != 0 ? 1 : 2;
  return (math::RotateAxis(t.LocalRotation(), axis) * t.LocalScale()[axis]) * _center[axis] + t.LocalPosition();
}

Collider::CenterMode Collider::RootCenterOffset(Vec3& offset) const {
  const Transform& t = transform();
  if (_center == Vec3(0)) return kCenterAtPosition;
  const int axes = (_center.x != 0) + (_center.y != 0) + (_center.z != 0);
  if (!t.IsRoot() || axes != 1) return kCenterGeneral;
  // The terms of WorldCenter() before its last sum.
  const int axis = _center.x != 0 ? 0 : _center.y != 0 ? 1 : 2;
  offset = (math::RotateAxis(t.LocalRotation(), axis) * t.LocalScale()[axis]) * _center[axis];
  return kCenterOffset;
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

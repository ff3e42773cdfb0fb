#pragma once
// Base of the collision volumes (box, sphere, capsule).
//
// A collider takes part in the physics world while it is enabled on an active object: it is
// added to the world in OnEnable and removed in OnDisable (so also on deactivation and
// destruction). Removal ends its trigger contacts silently: no exit is reported for them, and
// a later enable starts afresh with an enter.
//
// The volume follows its object's world transform; the object's lossy scale applies to its
// sizes. Its layer is the object's layer (0..31). A body on the object or on an ancestor
// (AttachedBody) makes the collider part of that body's unit; volumes of one unit never report
// contacts with each other.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Body;
class PhysicsWorld;

class Collider : public Component {
public:
  ~Collider() override;

  // A trigger reports enter / stay / exit to the components of both objects of each contact.
  bool isTrigger = false;

  // In the object's local space.
  Vec3 Center() const { return _center; }
  void SetCenter(const Vec3& center);

  ColliderGeometry WorldGeometry() const { return ComputeWorldGeometry(); }
  platform::Bounds Bounds() const;
  // The point on the volume nearest to `worldPoint`; the point itself when it lies inside.
  Vec3 ClosestPoint(const Vec3& worldPoint) const;
  // This volume alone; a ray that starts inside it does not hit it.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  Body* AttachedBody() const;
  int Layer() const;

  // How a root's world centre follows it: its position itself, `offset` + its position bit for
  // bit (the offset depending on its rotation and scale only), or neither.
  enum CenterMode : uint8_t { kCenterAtPosition, kCenterOffset, kCenterGeneral };

  bool IsInWorld() const { return _inWorld; }
  // Stable order of this collider among others (0 until it is first enabled).
  uint32_t Serial() const { return _serial; }

protected:
  Collider() = default;
  // Derived types call this when one of their sizes changes.
  void MarkGeometryChanged();
  // Center() in world space.
  Vec3 WorldCenter() const;
  // How WorldCenter() of a root comes about: see CenterMode.
  CenterMode RootCenterOffset(Vec3& offset) const;

private:
  virtual ColliderGeometry ComputeWorldGeometry() const = 0;
  void OnEnable() final;
  void OnDisable() final;

  friend class PhysicsWorld;

  Vec3 _center{0, 0, 0};
  uint64_t _geometryVersion = 1;
  PhysicsWorld* _world = nullptr;  // the world holding this collider's slot; it outlives the slot
  int _proxy = -1;                 // slot in that world, kept across disable / enable
  bool _inWorld = false;
  uint32_t _serial = 0;            // stable order key, given at first registration
  uint32_t _registration = 0;      // bumped on every add / remove
};

}  // namespace platform

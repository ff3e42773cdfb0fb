#pragma once
// Scene queries against the current engine's physics world. Each query first syncs volumes
// whose transforms changed, so an object moved a moment ago is found where it is now.
// Layer masks select by the collider's object layer (bit n = layer n; ~0 = every layer).

#include <limits>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerContact.h"

namespace platform {

class Physics {
public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest volume hit along the ray within maxDistance. A ray that starts inside a
  // volume does not hit that volume. A zero direction hits nothing.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = ~0,
                      QueryTriggers q = QueryTriggers::Ignore);
  // Every volume hit along the ray, nearest first; returns their count.
  static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                        int layerMask = ~0, QueryTriggers q = QueryTriggers::Ignore);
  // Volumes touching or overlapping the sphere, in a stable order; returns their count.
  static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask = ~0,
                           QueryTriggers q = QueryTriggers::Ignore);
  static void SyncTransforms();

  // The trigger contacts the last physics step began, kept and ended, in delivery order (see
  // PhysicsWorld.h); empty arrays while there is no world.
  static TriggerContactEvents ContactEvents();

  // Volumes on two ignored layers never report contacts with each other (see PhysicsWorld).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // Applied to bodies with useGravity. Default (0, -9.81, 0).
  static Vec3 Gravity();
  static void SetGravity(const Vec3& gravity);
};

}  // namespace platform

/*
 * Static calls are forwarded to the physics world of the current engine. Reads and queries look it
 * up with Find and fall back to a fixed answer when that returns null. The two setters first check
 * for a running engine, then go through Get.
 */
#include "platform/physics/Physics.h"

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers q) {
  PhysicsWorld* world = PhysicsWorld::Find();
  // Without a world or a hit, `hit` keeps its old contents, so read it only after a true result.
  return world && world->Raycast(ray, hit, maxDistance, layerMask, q);
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, int layerMask,
                        QueryTriggers q) {
  // Cleared before the lookup, so a missing world cannot leave an earlier query's results in the
  // list.
  out.clear();
  PhysicsWorld* world = PhysicsWorld::Find();
  return world ? world->RaycastAll(ray, out, maxDistance, layerMask, q) : 0;
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                           QueryTriggers q) {
  out.clear();
  PhysicsWorld* world = PhysicsWorld::Find();
  return world ? world->OverlapSphere(center, radius, out, layerMask, q) : 0;
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->SyncTransforms();
}

TriggerContactEvents Physics::ContactEvents() {
  PhysicsWorld* world = PhysicsWorld::Find();
  return world ? world->ContactEvents() : TriggerContactEvents{};
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // Without an engine the rule is dropped, not kept for a later one.
  if (!Engine::Current()) {
    Log::Error("Physics::IgnoreLayerCollision: no engine is running");
    return;
  }
  PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsWorld* world = PhysicsWorld::Find();
  return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

Vec3 Physics::Gravity() {
  PhysicsWorld* world = PhysicsWorld::Find();
  // With no world, callers get the documented default.
  return world ? world->Gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& gravity) {
  if (!Engine::Current()) {
    Log::Error("Physics::SetGravity: no engine is running");
    return;
  }
  PhysicsWorld::Get().SetGravity(gravity);
}

}  // namespace platform

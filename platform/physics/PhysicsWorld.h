#pragma once
// The physics world of one engine: every enabled collider as a Bullet collision object in a
// btCollisionWorld (no dynamics) whose broadphase, LayerBroadphase, keeps the volumes of each
// layer and trigger flag in their own AABB trees and walks only the classes that can report;
// and every enabled body.
//
// One physics step (OnFixedStep, after OnFixedUpdate and the routines waiting for the step):
//   1 integrate the non-kinematic bodies (see Body.h);
//   2 sync the collision objects whose transform version, sizes or trigger flag changed;
//   3 detect: broadphase pairs where at least one volume is a trigger, narrowphase, and keep
//     the pairs that penetrate (contact distance < 0) and belong to different units (a unit is
//     a body with the colliders on its object and children, or else one object);
//   4 diff with the previous step's pairs and deliver, after detection: all enters, then all
//     stays, then all exits, each group in the order of the pair's collider serials (given at
//     a collider's first enable), and inside one event first to the components of the collider
//     with the lower serial, then to those of the other. The first stay of a contact comes on
//     the step after its enter. Every event delivered is also listed, in the same order, in
//     ContactEvents(): the begin, stay and end arrays of the last step, to poll after it.
// Events go to every created component of the collider's own object that is not pending
// destruction (disabled ones included, so a callback may re-enable a component).
//
// A contact ends silently — no exit — when either collider is disabled, its object
// deactivated or destroyed; the pair is dropped at once. While an object is pending
// destruction (until the end of the frame) its events are skipped. Delivery re-checks both
// colliders and each receiving component before every call, so callbacks may disable,
// deactivate or destroy anything. Pairs where neither volume is a trigger report nothing; no
// body is needed for a report (two volumes moved by code report too).
//
// Queries sync moved volumes first and use exact shape maths (ColliderGeometry) on the
// broadphase candidates.

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/MathTypes.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerContact.h"

namespace platform {

class Body;
class Collider;

class PhysicsWorld final : public EngineModule {
public:
  static constexpr ModuleOrder kOrder = ModuleOrder::Physics;
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The current engine's world, made on first use.
  static PhysicsWorld& Get();
  // The current engine's world if it exists.
  static PhysicsWorld* Find();

  void OnFixedStep() override;
  // One physics step of `deltaTime` seconds (OnFixedStep uses the engine's fixed delta).
  void Step(float deltaTime);
  // Brings the collision objects of moved or resized volumes up to date.
  void SyncTransforms();

  static constexpr int kLayerCount = 32;
  // Whether volumes on the two layers report contacts with each other (all do by default). A
  // volume's layer is its object's layer at the time the volume enters the world (on enable);
  // a change of these rules pairs every volume afresh: contacts it ends get their exit.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  Vec3 Gravity() const { return _gravity; }
  void SetGravity(const Vec3& gravity) { _gravity = gravity; }

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers);
  // Every hit along the ray, nearest first.
  int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, int layerMask,
                 QueryTriggers triggers);
  // Volumes that touch or overlap the sphere, in collider serial order.
  int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                    QueryTriggers triggers);

  int ColliderCount() const;  // in the collision world now
  // The box the broadphase holds for a volume as of the last sync: its world bounds (at least
  // 1e-4 each way) grown by Bullet's contact threshold. False when it is not in this world.
  bool BroadphaseBox(const Collider& collider, Vec3& min, Vec3& max) const;
  int BodyCount() const { return static_cast<int>(_bodies.size()); }
  int ContactCount() const;   // trigger pairs overlapping after the last step
  TriggerContactEvents ContactEvents() const;

private:
  friend class Collider;
  friend class Body;
  struct Impl;
  struct Event;

  void Register(Collider& collider);
  void Unregister(Collider& collider);  // leaves the world; keeps its slot
  void Release(Collider& collider);     // the collider dies
  void GeometryChanged(const Collider& collider);  // its sizes or centre changed
  void Register(Body& body);
  void Unregister(Body& body);

  static bool InRange(int layer);
  void Integrate(float dt);
  void Detect();
  void Diff();
  void Deliver();
  bool Valid(const Event& e) const;
  void DeliverSide(const Event& e, bool sideA);
  void DropPairsOf(const Collider& collider);

  Engine& _engine;
  std::unique_ptr<Impl> _impl;
  std::vector<Body*> _bodies;
  Vec3 _gravity{0, -9.81f, 0};
  bool _delivering = false;
};

}  // namespace platform

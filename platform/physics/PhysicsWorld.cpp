#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/LayerBroadphase.h"

namespace platform {
namespace {

constexpr float kMinimumSize = 1e-4f;
// GJK rounds a box's edges by its margin; keep that well below any overlap that matters.
constexpr float kBoxMargin = 0.004f;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }

Collider* ColliderOf(const btCollisionObject* object) { return static_cast<Collider*>(object->getUserPointer()); }

bool SameShape(const ColliderGeometry& a, const ColliderGeometry& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case ShapeKind::Box: return a.halfExtents == b.halfExtents;
    case ShapeKind::Sphere: return a.radius == b.radius;
    case ShapeKind::Capsule: return a.radius == b.radius && a.halfSegment == b.halfSegment && a.axis == b.axis;
  }
  return false;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
  switch (g.kind) {
    case ShapeKind::Box: {
      Vec3 half = glm::max(g.halfExtents, Vec3(kMinimumSize));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min(half.x, std::min(half.y, half.z))));
      return box;
    }
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::max(g.radius, kMinimumSize));
    case ShapeKind::Capsule: {
      float r = std::max(g.radius, kMinimumSize);
      float h = 2 * g.halfSegment;
      if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return nullptr;
}

btTransform ToBtTransform(const ColliderGeometry& g) {
  return btTransform(btQuaternion(g.rotation.x, g.rotation.y, g.rotation.z, g.rotation.w), ToBt(g.center));
}

bool InLayerMask(int layer, int mask) {
  if (mask == ~0) return true;
  if (layer < 0 || layer > 31) return false;
  return (static_cast<uint32_t>(mask) >> layer) & 1u;
}

bool Accepts(const Collider& c, int layerMask, QueryTriggers triggers) {
  if (c.isTrigger && triggers == QueryTriggers::Ignore) return false;
  return InLayerMask(c.Layer(), layerMask);
}

bool PendingDestruction(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (o->IsDestroyPending()) return true;
  return false;
}

// The object that stands for a collider's unit: its body's object, or else its own.
const SceneObject* UnitOf(const Collider& c) {
  if (Body* body = c.AttachedBody()) return &body->sceneObject();
  return &c.sceneObject();
}

// Any contact of a pair's manifold that penetrates.
bool Penetrates(const btPersistentManifold& m) {
  for (int i = 0; i < m.getNumContacts(); ++i)
    if (m.getContactPoint(i).getDistance() < 0) return true;
  return false;
}

// A broadphase proxy carries its volume's layer as its filter group and its trigger flag as its
// filter mask: the broadphase pairs only classes that can report (see LayerBroadphase.h).
constexpr int kTriggerMask = LayerBroadphase::kTriggerBit;

int LayerIndex(const Collider& c) {
  const int layer = c.Layer();
  return layer >= 0 && layer < PhysicsWorld::kLayerCount ? layer : 0;
}

// What a slot keeps for the collision library and the general sync; what the per-step scan reads
// of every volume is in its Watch.
struct Proxy {
  Collider* collider = nullptr;  // null: free slot
  btCollisionObject object;  // in place: Bullet holds its address
  std::unique_ptr<btCollisionShape> shape;
  // The shape as of the last sync; of a Watch::kFast volume only the sizes and rotation are
  // kept here (its centre is the Watch's).
  ColliderGeometry shapeGeometry;
  uint64_t geometryVersion = 0;
  bool trigger = false;
  bool inWorld = false;
  Vec3 boxExtents{0, 0, 0};  // shapeGeometry.Bounds().extents, which sizes and rotation fix
};

// A Vec3 with a fourth lane of 0, for the broadphase box's four-lane sums.
struct Padded {
  alignas(16) Vec3 v{0, 0, 0};
  float zero = 0;
};

// The per-step scan's view of a slot, all of them in one array in slot order: the scan walks it
// front to back and reads the collider and transform of a volume only through it.
struct Watch {
  enum Mode : uint8_t {
    kOut,      // no volume in the world here
    kFast,     // a sphere or capsule on a root: a step that only moves or turns it takes the short way
    kGeneral,  // any other volume, or one whose sizes changed: compared with its collider in full
  };
  const Transform* transform = nullptr;
  const Collider* collider = nullptr;
  btBroadphaseProxy* handle = nullptr;
  uint64_t transformVersion = 0;
  Padded center;  // the volume's world centre as of the last sync: its broadphase box's
  // The half size of the broadphase box: boxExtents (at least kMinimumSize) grown by the
  // contact threshold.
  Padded reach;
  // kFast: the root's rotation and scale as of the last sync, and how its centre follows it
  // (for an offset centre, the offset of that rotation).
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  Vec3 centerOffset{0, 0, 0};
  Mode mode = kOut;
  uint8_t centerMode = Collider::kCenterGeneral;
  bool trigger = false;
  bool stale = false;  // the collision object's transform lags `center`: only the narrowphase reads it
};

struct Pair {
  uint64_t key = 0;  // lower serial << 32 | higher serial
  Collider* a = nullptr;
  Collider* b = nullptr;
};

}  // namespace

struct PhysicsWorld::Event {
  enum Kind { Enter, Stay, Exit } kind;
  Collider* a;
  Collider* b;
  ObjectId aId, bId;
  uint32_t aRegistration, bRegistration;
};

// Bullet's default pools hold 4 096 contact manifolds and as many pair algorithms, several MiB
// cleared when a world is made (a few milliseconds of every start-up). A pool that runs out
// takes more from the heap, so this only bounds what is made ahead: far more pairs than a level
// holds at once.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  btCollisionDispatcher dispatcher{&configuration};
  LayerBroadphase broadphase;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};

  // By slot, each in its own allocation: Bullet holds the objects.
  std::vector<std::unique_ptr<Proxy>> proxies;
  std::vector<Watch> watches;  // by slot, beside proxies
  std::vector<int> freeSlots;
  uint32_t nextSerial = 0;
  int inWorldCount = 0;
  float reachThreshold = -1;  // the contact threshold every live volume's reach was worked out with

  std::vector<Pair> pairs;    // penetrating trigger pairs after the last step, by key
  std::vector<Pair> current;  // scratch of the step being detected
  std::vector<Event> events;
  std::vector<TriggerContact> delivered[3];  // by Event::Kind: the last step's, in delivery order
  std::vector<std::pair<Component*, ObjectId>> receivers;

  // Whether a kGeneral volume's collision object lags its collider: moved, resized, retyped or
  // not yet in the world.
  bool Moved(size_t slot) const {
    const Proxy& p = *proxies[slot];
    const Watch& w = watches[slot];
    const Collider& c = *p.collider;
    return !p.inWorld || w.transform->Version() != w.transformVersion || c._geometryVersion != p.geometryVersion ||
           c.isTrigger != p.trigger;
  }

  // Sync's short way, for a kFast volume whose transform changed: false when it does not apply
  // (the volume left its root, was scaled or its trigger flag changed).
  [[gnu::always_inline]] bool SyncFast(size_t slot, Watch& w);
  // SyncFast's part for a volume that turned: the extents and centre offset of the new rotation.
  [[gnu::noinline]] void Turn(size_t slot, Watch& w, const Quat& rotation);
  // The general way: the geometry worked out afresh, the shape remade when it changed.
  [[gnu::noinline]] void SyncFully(size_t slot);
  // The broadphase box of a volume: its centre and reach.
  void SetBox(const Watch& w) {
    using broadphase_lanes::Lanes;
    // The centre from its lanes as written (not read back through memory), the reach as kept.
    const Vec3& c = w.center.v;
    const Lanes center{c.x, c.y, c.z, 0.0f};
    Lanes reach;
    std::memcpy(&reach, &w.reach, sizeof reach);
    const Lanes lo = center - reach, hi = center + reach;
    btVector3 min, max;
    std::memcpy(min.m_floats, &lo, sizeof lo);
    std::memcpy(max.m_floats, &hi, sizeof hi);
    broadphase.setAabb(w.handle, min, max, &dispatcher);
  }
  // Sets boxExtents and the broadphase reach that follows from it.
  static void SetExtents(Proxy& p, Watch& w, const Vec3& extents);
  // After a change of the contact threshold: every live volume's reach worked out again.
  [[gnu::noinline]] void NewReachThreshold();

  Impl() {
    world.setForceUpdateAllAabbs(false);
    // The analytic sphere-box test is exact and cheaper than the default GJK for the most common
    // pair here (a bullet or an item in a box volume).
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine), _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  for (auto& slot : _impl->proxies) {
    Proxy& p = *slot;
    if (p.inWorld) _impl->world.removeCollisionObject(&p.object);
    if (!p.collider) continue;
    p.collider->_world = nullptr;
    p.collider->_proxy = -1;
    p.collider->_inWorld = false;
  }
  for (Body* b : _bodies) {
    b->_world = nullptr;
    b->_slot = -1;
  }
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::CurrentModule<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() { return Engine::FindCurrentModule<PhysicsWorld>(); }

int PhysicsWorld::ColliderCount() const { return _impl->inWorldCount; }

bool PhysicsWorld::BroadphaseBox(const Collider& c, Vec3& min, Vec3& max) const {
  if (c._world != this || !c._inWorld) return false;
  btVector3 lo, hi;
  _impl->broadphase.getAabb(_impl->watches[static_cast<size_t>(c._proxy)].handle, lo, hi);
  min = {lo.x(), lo.y(), lo.z()};
  max = {hi.x(), hi.y(), hi.z()};
  return true;
}

int PhysicsWorld::ContactCount() const { return static_cast<int>(_impl->pairs.size()); }

TriggerContactEvents PhysicsWorld::ContactEvents() const {
  const auto& d = _impl->delivered;
  return {d[Event::Enter], d[Event::Stay], d[Event::Exit]};
}

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (c._world && c._world != this) c._world->Release(c);
  if (c._inWorld) return;
  Impl& m = *_impl;
  if (!c._world) {
    int slot;
    if (!m.freeSlots.empty()) {
      slot = m.freeSlots.back();
      m.freeSlots.pop_back();
    } else {
      slot = static_cast<int>(m.proxies.size());
      m.proxies.push_back(std::make_unique<Proxy>());
      m.watches.emplace_back();
    }
    Proxy& p = *m.proxies[static_cast<size_t>(slot)];
    Watch& w = m.watches[static_cast<size_t>(slot)];
    p.collider = &c;
    w.transform = &c.transform();
    w.collider = &c;
    p.object.setUserPointer(&c);
    p.object.setUserIndex(slot);
    p.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    p.object.forceActivationState(DISABLE_DEACTIVATION);
    c._world = this;
    c._proxy = slot;
    if (c._serial == 0) c._serial = ++m.nextSerial;
  }
  ++c._registration;
  c._inWorld = true;
  ++m.inWorldCount;
  m.watches[static_cast<size_t>(c._proxy)].mode = Watch::kGeneral;
  m.SyncFully(static_cast<size_t>(c._proxy));
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c._world != this || !c._inWorld) return;
  Impl& m = *_impl;
  Proxy& p = *m.proxies[static_cast<size_t>(c._proxy)];
  Watch& w = m.watches[static_cast<size_t>(c._proxy)];
  if (p.inWorld) m.world.removeCollisionObject(&p.object);
  p.inWorld = false;
  w.mode = Watch::kOut;
  w.handle = nullptr;
  w.stale = false;
  c._inWorld = false;
  ++c._registration;
  --m.inWorldCount;
  DropPairsOf(c);
}

void PhysicsWorld::Release(Collider& c) {
  if (c._world != this) return;
  Unregister(c);
  Impl& m = *_impl;
  Proxy& p = *m.proxies[static_cast<size_t>(c._proxy)];
  p.collider = nullptr;
  p.object.setUserPointer(nullptr);
  m.watches[static_cast<size_t>(c._proxy)] = Watch{};
  m.freeSlots.push_back(c._proxy);
  c._world = nullptr;
  c._proxy = -1;
}

void PhysicsWorld::GeometryChanged(const Collider& c) {
  if (c._world != this || !c._inWorld) return;
  Watch& w = _impl->watches[static_cast<size_t>(c._proxy)];
  if (w.mode == Watch::kFast) w.mode = Watch::kGeneral;
}

void PhysicsWorld::DropPairsOf(const Collider& c) {
  auto& pairs = _impl->pairs;
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.a == &c || p.b == &c; }),
              pairs.end());
}

void PhysicsWorld::Register(Body& b) {
  if (b._world == this) return;
  if (b._world) b._world->Unregister(b);
  b._world = this;
  b._slot = static_cast<int>(_bodies.size());
  _bodies.push_back(&b);
}

void PhysicsWorld::Unregister(Body& b) {
  if (b._world != this) return;
  _bodies.erase(_bodies.begin() + b._slot);
  for (size_t i = static_cast<size_t>(b._slot); i < _bodies.size(); ++i) _bodies[i]->_slot = static_cast<int>(i);
  b._world = nullptr;
  b._slot = -1;
}

// ---- layers -------------------------------------------------------------------------------

bool PhysicsWorld::InRange(int layer) {
  if (layer >= 0 && layer < kLayerCount) return true;
  Log::Errorf("Physics: layer {} is not a layer (0..31)", layer);
  return false;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!InRange(layerA) || !InRange(layerB)) return;
  // The broadphase drops the pairs a new rule forbids and pairs every volume afresh on the next step.
  _impl->broadphase.IgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return _impl->broadphase.GetIgnoreLayerCollision(layerA, layerB);
}

// ---- the step -----------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep() {
  Step(static_cast<float>(_engine.time().fixedDeltaTime));
}

void PhysicsWorld::Step(float dt) {
  if (_delivering) {
    Log::Error("PhysicsWorld: a physics step was started from inside a trigger callback; ignored");
    return;
  }
  for (auto& list : _impl->delivered) list.clear();
  Integrate(dt);
  SyncTransforms();
  Detect();
  Diff();
  Deliver();
}

void PhysicsWorld::Integrate(float dt) {
  for (Body* body : _bodies) {
    if (body->isKinematic) continue;
    const BodyConstraints k = body->constraints;
    if (body->useGravity) body->velocity += _gravity * dt;
    if (HasAny(k, BodyConstraints::FreezePositionX)) body->velocity.x = 0;
    if (HasAny(k, BodyConstraints::FreezePositionY)) body->velocity.y = 0;
    if (HasAny(k, BodyConstraints::FreezePositionZ)) body->velocity.z = 0;
    if (HasAny(k, BodyConstraints::FreezeRotationX)) body->angularVelocity.x = 0;
    if (HasAny(k, BodyConstraints::FreezeRotationY)) body->angularVelocity.y = 0;
    if (HasAny(k, BodyConstraints::FreezeRotationZ)) body->angularVelocity.z = 0;

    Transform& t = body->transform();
    if (body->velocity != Vec3(0)) {
      // A root's position is its local one: the same write without the look for a parent.
      if (t.IsRoot()) t.SetLocalPosition(t.LocalPosition() + body->velocity * dt);
      else t.SetPosition(t.Position() + body->velocity * dt);
    }
    // Rotation frozen about every axis (a walker's body): its angular velocity is zero by now.
    if ((static_cast<uint32_t>(k) & static_cast<uint32_t>(BodyConstraints::FreezeRotation)) ==
        static_cast<uint32_t>(BodyConstraints::FreezeRotation))
      continue;
    if (body->angularVelocity == Vec3(0)) continue;  // a length of 0: no turn
    float speed = glm::length(body->angularVelocity);
    if (speed > 0) {
      Quat turn = math::AngleAxis(glm::degrees(speed * dt), body->angularVelocity / speed);
      t.SetRotation(turn * t.Rotation());
    }
  }
}

void PhysicsWorld::SyncTransforms() {
  Impl& m = *_impl;
  if (std::bit_cast<uint32_t>(gContactBreakingThreshold) != std::bit_cast<uint32_t>(m.reachThreshold))
    m.NewReachThreshold();
  // The watches are walked in order; a volume's transform and collider are read only through
  // its watch (fetching them ahead measured no faster than leaving it to the hardware).
  Watch* const watches = m.watches.data();
  const size_t count = m.watches.size();
  for (size_t i = 0; i < count; ++i) {
    Watch& w = watches[i];
    if (w.mode == Watch::kFast) {
      if (w.transform->Version() == w.transformVersion && w.collider->isTrigger == w.trigger) continue;
      if (!m.SyncFast(i, w)) m.SyncFully(i);
    } else if (w.mode == Watch::kGeneral && m.Moved(i)) {
      m.SyncFully(i);
    }
  }
}

inline bool PhysicsWorld::Impl::SyncFast(size_t slot, Watch& w) {
  // A sphere or capsule on a root that only moved or turned (the same sizes, scale and trigger
  // flag; a change of sizes makes it kGeneral): its sizes stay and its centre and rotation are
  // what its collider would work out, by the same functions, so the geometry is the same bits
  // without the general path.
  const Transform& t = *w.transform;
  if (!t.IsRoot() || w.collider->isTrigger != w.trigger || !math::SameBits(t.LocalScale(), w.scale)) return false;
  const Quat rotation = t.LocalRotation();
  if (!math::SameBits(rotation, w.rotation)) Turn(slot, w, rotation);
  switch (w.centerMode) {
    case Collider::kCenterAtPosition: w.center.v = t.LocalPosition(); break;
    case Collider::kCenterOffset: w.center.v = w.centerOffset + t.LocalPosition(); break;
    default: w.center.v = w.collider->WorldCenter(); break;
  }
  w.transformVersion = t.Version();
  w.stale = true;
  SetBox(w);
  return true;
}

void PhysicsWorld::Impl::Turn(size_t slot, Watch& w, const Quat& rotation) {
  Proxy& p = *proxies[slot];
  if (w.centerMode == Collider::kCenterOffset) w.centerMode = w.collider->RootCenterOffset(w.centerOffset);
  w.rotation = rotation;
  p.shapeGeometry.rotation = rotation;
  SetExtents(p, w, p.shapeGeometry.Bounds().extents);
}

void PhysicsWorld::Impl::SyncFully(size_t slot) {
  Impl& m = *this;
  Proxy& p = *proxies[slot];
  Watch& w = watches[slot];
  Collider* c = p.collider;
  const Transform& t = *w.transform;
  const uint64_t transformVersion = t.Version();
  const bool trigger = c->isTrigger;
  const bool root = t.IsRoot();
  const Vec3 scale = t.LocalScale();

  // A child's version is bumped when it turns dirty: computing its matrix now makes the next
  // move of an ancestor bump it again. A root's own moves always do.
  if (!root) t.LocalToWorld();
  ColliderGeometry g = c->ComputeWorldGeometry();
  w.scale = scale;
  w.centerMode = root ? c->RootCenterOffset(w.centerOffset) : Collider::kCenterGeneral;
  // A new shape or trigger flag changes which pairs exist: take the object out and put it back.
  const bool newShape = !p.shape || !SameShape(g, p.shapeGeometry);
  const bool reinsert = !p.inWorld || trigger != p.trigger || newShape;
  if (reinsert && p.inWorld) {
    m.world.removeCollisionObject(&p.object);
    p.inWorld = false;
  }
  if (newShape) {
    p.shape = MakeShape(g);
    p.object.setCollisionShape(p.shape.get());
  }
  p.shapeGeometry = g;
  w.center.v = g.center;
  w.rotation = g.rotation;
  w.mode = root && (g.kind == ShapeKind::Sphere || g.kind == ShapeKind::Capsule) ? Watch::kFast : Watch::kGeneral;
  SetExtents(p, w, g.Bounds().extents);
  w.transformVersion = transformVersion;
  p.geometryVersion = c->_geometryVersion;
  p.trigger = trigger;
  w.trigger = trigger;
  // Bullet reads an object's transform only to add it and in the narrowphase: a moved volume's
  // is written when it enters the world or, in Detect, when it has a broadphase pair.
  w.stale = !reinsert;
  if (reinsert) {
    p.object.setWorldTransform(ToBtTransform(g));
    m.world.addCollisionObject(&p.object, LayerIndex(*c), trigger ? kTriggerMask : 0);
    p.inWorld = true;
    w.handle = p.object.getBroadphaseHandle();
  }
  SetBox(w);
}

void PhysicsWorld::Impl::SetExtents(Proxy& p, Watch& w, const Vec3& extents) {
  // The box straight from the exact shape, grown like Bullet's own by the contact threshold: no
  // call into the shape, whose memory a step need not touch. Bounds() of every shape is centred
  // on the shape's centre.
  p.boxExtents = extents;
  w.reach.v = glm::max(extents, Vec3(kMinimumSize)) + Vec3(gContactBreakingThreshold);
}

void PhysicsWorld::Impl::NewReachThreshold() {
  reachThreshold = gContactBreakingThreshold;
  for (size_t slot = 0; slot < watches.size(); ++slot)
    if (watches[slot].mode != Watch::kOut) SetExtents(*proxies[slot], watches[slot], proxies[slot]->boxExtents);
}

void PhysicsWorld::Detect() {
  Impl& m = *_impl;
  // Only this step's contacts count: a manifold otherwise keeps points from earlier steps.
  for (int i = 0; i < m.dispatcher.getNumManifolds(); ++i) m.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
  m.world.computeOverlappingPairs();
  btBroadphasePairArray& pairs = m.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    for (const btBroadphaseProxy* handle : {pairs[i].m_pProxy0, pairs[i].m_pProxy1}) {
      auto* object = static_cast<btCollisionObject*>(handle->m_clientObject);
      const size_t slot = static_cast<size_t>(object->getUserIndex());
      Watch& w = m.watches[slot];
      if (!w.stale) continue;
      const Quat& r = m.proxies[slot]->shapeGeometry.rotation;
      object->setWorldTransform(btTransform(btQuaternion(r.x, r.y, r.z, r.w), ToBt(w.center.v)));
      w.stale = false;
    }
  }
  m.dispatcher.dispatchAllCollisionPairs(m.broadphase.getOverlappingPairCache(), m.world.getDispatchInfo(),
                                         &m.dispatcher);

  m.current.clear();
  for (int i = 0; i < m.dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *m.dispatcher.getManifoldByIndexInternal(i);
    if (!Penetrates(manifold)) continue;
    Collider* a = ColliderOf(manifold.getBody0());
    Collider* b = ColliderOf(manifold.getBody1());
    if (!a || !b || a == b) continue;
    if (!a->isTrigger && !b->isTrigger) continue;
    if (UnitOf(*a) == UnitOf(*b)) continue;
    if (a->_serial > b->_serial) std::swap(a, b);
    m.current.push_back({(static_cast<uint64_t>(a->_serial) << 32) | b->_serial, a, b});
  }
  std::sort(m.current.begin(), m.current.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  m.current.erase(std::unique(m.current.begin(), m.current.end(),
                              [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                  m.current.end());
}

void PhysicsWorld::Diff() {
  Impl& m = *_impl;
  m.events.clear();
  auto add = [&](Event::Kind kind, const Pair& p) {
    m.events.push_back({kind, p.a, p.b, p.a->Id(), p.b->Id(), p.a->_registration, p.b->_registration});
  };
  // Three merge walks over the two sorted sets keep each group in key order.
  for (int pass = 0; pass < 3; ++pass) {
    size_t i = 0, j = 0;
    while (i < m.current.size() || j < m.pairs.size()) {
      if (j == m.pairs.size() || (i < m.current.size() && m.current[i].key < m.pairs[j].key)) {
        if (pass == 0) add(Event::Enter, m.current[i]);
        ++i;
      } else if (i == m.current.size() || m.pairs[j].key < m.current[i].key) {
        if (pass == 2) add(Event::Exit, m.pairs[j]);
        ++j;
      } else {
        if (pass == 1) add(Event::Stay, m.current[i]);
        ++i, ++j;
      }
    }
  }
  m.pairs.swap(m.current);
}

bool PhysicsWorld::Valid(const Event& e) const {
  if (!Object::IsAlive(e.aId) || !Object::IsAlive(e.bId)) return false;
  if (e.a->_registration != e.aRegistration || e.b->_registration != e.bRegistration) return false;
  return !PendingDestruction(e.a->sceneObject()) && !PendingDestruction(e.b->sceneObject());
}

void PhysicsWorld::Deliver() {
  Impl& m = *_impl;
  _delivering = true;
  for (const Event& e : m.events) {
    if (!Valid(e)) continue;
    m.delivered[e.kind].push_back({e.a, e.b});
    DeliverSide(e, true);
    if (Valid(e)) DeliverSide(e, false);
  }
  _delivering = false;
}

void PhysicsWorld::DeliverSide(const Event& e, bool sideA) {
  Impl& m = *_impl;
  Collider& self = sideA ? *e.a : *e.b;
  Collider& other = sideA ? *e.b : *e.a;
  SceneObject& object = self.sceneObject();
  m.receivers.clear();
  for (int i = 0; i < object.ComponentCount(); ++i) {
    Component* c = object.GetComponentAt(i);
    if (c && c->IsCreated() && !c->IsDestroyPending()) m.receivers.emplace_back(c, c->Id());
  }
  for (const auto& [component, id] : m.receivers) {
    if (!Valid(e)) return;
    if (!Object::IsAlive(id) || component->IsDestroyPending()) continue;
    switch (e.kind) {
      case Event::Enter: Lifecycle::TriggerEnter(*component, other); break;
      case Event::Stay: Lifecycle::TriggerStay(*component, other); break;
      case Event::Exit: Lifecycle::TriggerExit(*component, other); break;
    }
  }
}

// ---- queries ------------------------------------------------------------------------------

namespace {

struct RayCandidates final : btBroadphaseRayCallback {
  Vec3 origin, direction;
  float maxDistance;
  int layerMask;
  QueryTriggers triggers;
  std::vector<RaycastHit>* all = nullptr;  // every hit, or else only the nearest
  RaycastHit nearest;
  bool found = false;

  bool process(const btBroadphaseProxy* proxy) override {
    const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!c || !Accepts(*c, layerMask, triggers)) return true;
    float limit = (all || !found) ? maxDistance : nearest.distance;
    float distance = 0;
    Vec3 normal;
    if (!c->WorldGeometry().Raycast(origin, direction, limit, distance, normal)) return true;
    RaycastHit hit{origin + direction * distance, normal, distance, const_cast<Collider*>(c)};
    if (all) {
      all->push_back(hit);
    } else if (!found || distance < nearest.distance ||
               (distance == nearest.distance && c->Serial() < nearest.collider->Serial())) {
      nearest = hit;
      found = true;
    }
    return true;
  }
};

struct SphereCandidates final : btBroadphaseAabbCallback {
  Vec3 center;
  float radius;
  int layerMask;
  QueryTriggers triggers;
  std::vector<Collider*>* out;

  bool process(const btBroadphaseProxy* proxy) override {
    Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!c || !Accepts(*c, layerMask, triggers)) return true;
    Vec3 d = c->ClosestPoint(center) - center;
    if (glm::dot(d, d) <= radius * radius) out->push_back(c);
    return true;
  }
};

bool PrepareRay(const Ray& ray, float maxDistance, Vec3& direction) {
  float len = glm::length(ray.direction);
  if (!(len > 0) || !std::isfinite(len) || !(maxDistance >= 0)) return false;
  direction = ray.direction / len;
  return true;
}

void RunRay(btBroadphaseInterface& broadphase, RayCandidates& cb) {
  for (int i = 0; i < 3; ++i) {
    cb.m_rayDirectionInverse[i] = cb.direction[i] == 0 ? BT_LARGE_FLOAT : 1.0f / cb.direction[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
  }
  cb.m_lambda_max = cb.maxDistance;
  btVector3 from = ToBt(cb.origin);
  btVector3 to = ToBt(cb.origin + cb.direction * std::min(cb.maxDistance, 1e6f));
  broadphase.rayTest(from, to, cb);
}

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggers triggers) {
  RayCandidates cb;
  if (!PrepareRay(ray, maxDistance, cb.direction)) return false;
  SyncTransforms();
  cb.origin = ray.origin;
  cb.maxDistance = maxDistance;
  cb.layerMask = layerMask;
  cb.triggers = triggers;
  RunRay(_impl->broadphase, cb);
  if (cb.found) hit = cb.nearest;
  return cb.found;
}

int PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, int layerMask,
                             QueryTriggers triggers) {
  out.clear();
  RayCandidates cb;
  if (!PrepareRay(ray, maxDistance, cb.direction)) return 0;
  SyncTransforms();
  cb.origin = ray.origin;
  cb.maxDistance = maxDistance;
  cb.layerMask = layerMask;
  cb.triggers = triggers;
  cb.all = &out;
  RunRay(_impl->broadphase, cb);
  std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->Serial() < y.collider->Serial();
  });
  return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                                QueryTriggers triggers) {
  out.clear();
  if (!(radius >= 0) || !std::isfinite(radius)) return 0;
  SyncTransforms();
  SphereCandidates cb;
  cb.center = center;
  cb.radius = radius;
  cb.layerMask = layerMask;
  cb.triggers = triggers;
  cb.out = &out;
  const btVector3 reach(radius, radius, radius);
  _impl->broadphase.aabbTest(ToBt(center) - reach, ToBt(center) + reach, cb);
  std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) { return x->Serial() < y->Serial(); });
  return static_cast<int>(out.size());
}

}  // namespace platform

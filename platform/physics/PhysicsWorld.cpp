#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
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

struct Proxy {
  Collider* collider = nullptr;  // null: free slot
  const Transform* transform = nullptr;  // the collider's, cached for the per-step version check
  btCollisionObject object;  // in place: the per-step sync walks these in slot order
  std::unique_ptr<btCollisionShape> shape;
  ColliderGeometry shapeGeometry;
  uint64_t transformVersion = 0;
  uint64_t geometryVersion = 0;
  bool trigger = false;
  bool inWorld = false;
  bool transformStale = false;  // `object` lags shapeGeometry: only the narrowphase reads it
  // shapeGeometry's sizes were worked out from this root's local scale (bit for bit); false
  // under a parent, whose scales count too.
  bool rootSizes = false;
  Vec3 rootScale{1, 1, 1};
  // With rootSizes: how the centre follows the root, and for an offset centre the offset of
  // the rotation in shapeGeometry.
  uint8_t centerMode = Collider::kCenterGeneral;
  Vec3 centerOffset{0, 0, 0};
  Vec3 boxExtents{0, 0, 0};  // shapeGeometry.Bounds().extents, which sizes and rotation fix
  // The half size of the broadphase box: boxExtents (at least kMinimumSize) grown by the
  // contact threshold it was worked out with.
  Vec3 reach{0, 0, 0};
  float reachThreshold = -1;
  // A sphere or capsule on a root, as of the last full sync: a step that only moves or turns it
  // takes the short way (see Sync).
  bool rootVolume = false;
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

  // By slot, each in its own allocation: Bullet holds the objects, and the per-step scan walks
  // a plain array of pointers.
  std::vector<std::unique_ptr<Proxy>> proxies;
  std::vector<int> freeSlots;
  uint32_t nextSerial = 0;
  int inWorldCount = 0;

  std::vector<Pair> pairs;    // penetrating trigger pairs after the last step, by key
  std::vector<Pair> current;  // scratch of the step being detected
  std::vector<Event> events;
  std::vector<TriggerContact> delivered[3];  // by Event::Kind: the last step's, in delivery order
  std::vector<std::pair<Component*, ObjectId>> receivers;

  // Whether a slot holds a collider that is in the world now.
  static bool Live(const Proxy& p) { return p.collider && p.collider->_inWorld; }
  // Whether a live volume's collision object lags its collider: moved, resized, retyped or not
  // yet in the world.
  static bool Moved(const Proxy& p) {
    const Collider& c = *p.collider;
    return !p.inWorld || p.transform->Version() != p.transformVersion || c._geometryVersion != p.geometryVersion ||
           c.isTrigger != p.trigger;
  }

  // Brings a listed volume's collision object up to date with its collider.
  void Sync(Proxy& p);
  // Sync's short way, for a root sphere or capsule that only moved or turned; false when it
  // does not apply.
  [[gnu::always_inline]] bool SyncRootVolume(Proxy& p);
  // Sync's general way: the geometry worked out afresh, the shape remade when it changed.
  [[gnu::noinline]] void SyncFully(Proxy& p);
  // The broadphase box of p's shapeGeometry (its centre and boxExtents).
  void SetBox(Proxy& p);
  // Sets boxExtents and the broadphase reach that follows from it.
  static void SetExtents(Proxy& p, const Vec3& extents);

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
    }
    Proxy& p = *m.proxies[static_cast<size_t>(slot)];
    p.collider = &c;
    p.transform = &c.transform();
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
  SyncProxy(c._proxy, true);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c._world != this || !c._inWorld) return;
  Impl& m = *_impl;
  Proxy& p = *m.proxies[static_cast<size_t>(c._proxy)];
  if (p.inWorld) m.world.removeCollisionObject(&p.object);
  p.inWorld = false;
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
  p.transform = nullptr;
  p.object.setUserPointer(nullptr);
  m.freeSlots.push_back(c._proxy);
  c._world = nullptr;
  c._proxy = -1;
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
    if (body->angularVelocity == Vec3(0)) continue;  // a length of 0: no turn
    float speed = glm::length(body->angularVelocity);
    if (speed > 0) {
      Quat turn = math::AngleAxis(glm::degrees(speed * dt), body->angularVelocity / speed);
      t.SetRotation(turn * t.Rotation());
    }
  }
}

void PhysicsWorld::SyncTransforms() {
  // Colliders, transforms and broadphase proxies live all over the heap; fetching a few slots
  // ahead (two cache lines of each: a transform's version sits past its world matrix) hides
  // most of the memory latency of this per-step scan. A few hundred volumes stay in the cache
  // from step to step: for them the fetches would only cost.
  constexpr size_t kAhead = 12;
  constexpr size_t kFetchFrom = 512;
  const std::vector<std::unique_ptr<Proxy>>& proxies = _impl->proxies;
  const size_t count = proxies.size();
  auto fetch = [](const void* at) {
    __builtin_prefetch(at);
    __builtin_prefetch(static_cast<const char*>(at) + 64);
  };
  const size_t fetchUpTo = count < kFetchFrom ? 0 : count;
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < fetchUpTo) {
      const Proxy& ahead = *proxies[i + kAhead];
      fetch(ahead.collider);
      fetch(ahead.transform);
      if (const btBroadphaseProxy* handle = ahead.object.getBroadphaseHandle()) fetch(handle);
    }
    Proxy& p = *proxies[i];
    if (Impl::Live(p) && Impl::Moved(p) && !_impl->SyncRootVolume(p)) _impl->SyncFully(p);
  }
}

void PhysicsWorld::SyncProxy(int slot, bool force) {
  Proxy& p = *_impl->proxies[static_cast<size_t>(slot)];
  if (!Impl::Live(p) || (!force && !Impl::Moved(p))) return;
  _impl->Sync(p);
}

void PhysicsWorld::Impl::Sync(Proxy& p) {
  if (!SyncRootVolume(p)) SyncFully(p);
}

inline bool PhysicsWorld::Impl::SyncRootVolume(Proxy& p) {
  // A sphere or capsule on a root that only moved or turned (the same sizes, scale and trigger
  // flag): its sizes stay and its centre and rotation are what its collider would work out, by
  // the same functions, so the geometry is the same bits without the general path.
  if (!p.rootVolume || !p.inWorld) return false;
  const Collider* c = p.collider;
  const Transform& t = *p.transform;
  if (!t.IsRoot() || c->isTrigger != p.trigger || c->_geometryVersion != p.geometryVersion ||
      !math::SameBits(t.LocalScale(), p.rootScale))
    return false;
  const Quat rotation = t.LocalRotation();
  const bool turned = !math::SameBits(rotation, p.shapeGeometry.rotation);
  if (turned && p.centerMode == Collider::kCenterOffset) p.centerMode = c->RootCenterOffset(p.centerOffset);
  switch (p.centerMode) {
    case Collider::kCenterAtPosition: p.shapeGeometry.center = t.LocalPosition(); break;
    case Collider::kCenterOffset: p.shapeGeometry.center = p.centerOffset + t.LocalPosition(); break;
    default: p.shapeGeometry.center = c->WorldCenter(); break;
  }
  p.shapeGeometry.rotation = rotation;
  if (turned) SetExtents(p, p.shapeGeometry.Bounds().extents);
  p.transformVersion = t.Version();
  p.transformStale = true;
  SetBox(p);
  return true;
}

void PhysicsWorld::Impl::SyncFully(Proxy& p) {
  Impl& m = *this;
  Collider* c = p.collider;
  const uint64_t transformVersion = p.transform->Version();
  const bool trigger = c->isTrigger;
  const Transform& t = *p.transform;
  const bool root = t.IsRoot();
  const Vec3 scale = t.LocalScale();

  // A child's version is bumped when it turns dirty: computing its matrix now makes the next
  // move of an ancestor bump it again. A root's own moves always do.
  if (!root) t.LocalToWorld();
  ColliderGeometry g = c->ComputeWorldGeometry();
  p.rootSizes = root;
  p.rootScale = scale;
  p.centerMode = root ? c->RootCenterOffset(p.centerOffset) : Collider::kCenterGeneral;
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
  p.rootVolume = root && (g.kind == ShapeKind::Sphere || g.kind == ShapeKind::Capsule);
  SetExtents(p, g.Bounds().extents);
  p.transformVersion = transformVersion;
  p.geometryVersion = c->_geometryVersion;
  p.trigger = trigger;
  // Bullet reads an object's transform only to add it and in the narrowphase: a moved volume's
  // is written when it enters the world or, in Detect, when it has a broadphase pair.
  p.transformStale = !reinsert;
  if (reinsert) {
    p.object.setWorldTransform(ToBtTransform(g));
    m.world.addCollisionObject(&p.object, LayerIndex(*c), trigger ? kTriggerMask : 0);
    p.inWorld = true;
  }
  SetBox(p);
}

void PhysicsWorld::Impl::SetExtents(Proxy& p, const Vec3& extents) {
  p.boxExtents = extents;
  p.reachThreshold = gContactBreakingThreshold;
  p.reach = glm::max(extents, Vec3(kMinimumSize)) + Vec3(p.reachThreshold);
}

inline void PhysicsWorld::Impl::SetBox(Proxy& p) {
  // The box straight from the exact shape, grown like Bullet's own by the contact threshold:
  // no call into the shape, whose memory this step need not touch.
  // Bounds() of every shape is centred on the shape's centre.
  if (std::bit_cast<uint32_t>(gContactBreakingThreshold) != std::bit_cast<uint32_t>(p.reachThreshold)) SetExtents(p, p.boxExtents);
  const Vec3 center = p.shapeGeometry.center;
  const Vec3& reach = p.reach;
  broadphase.setAabb(p.object.getBroadphaseHandle(), ToBt(center - reach), ToBt(center + reach), &dispatcher);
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
      Proxy& p = *m.proxies[static_cast<size_t>(object->getUserIndex())];
      if (!p.transformStale) continue;
      object->setWorldTransform(ToBtTransform(p.shapeGeometry));
      p.transformStale = false;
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

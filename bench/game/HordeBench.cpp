// The horde: 10, 100 and 1 000 zombies from the real templates walking in on a gunner target,
// turning to it and attacking it, and 100 or 2 000 pooled bullets from the real template in
// flight over them, headless. Reported per frame: the engine frame (logic + physics) in µs, the
// cost per entity, and heap allocations in the steady frames (counted by allockit,
// Bullet's allocation hooks included).
//
// The floor, timed by the same harness in the same run: the same number of the same collision
// shapes moved the same way in a bare Bullet btCollisionWorld, one
// performDiscreteCollisionDetection per physics step and the penetrating contacts read from the
// dispatcher. It does the least Bullet needs for that motion: positions follow the frames, and
// each volume's box is computed once per physics step, by performDiscreteCollisionDetection.
// With the broadphase our world uses (LayerBroadphase: zombies a layer of solid volumes, bullets
// a trigger layer that ignores itself) zombie-zombie and bullet-bullet pairs are never walked;
// each broadphase Bullet offers is tried beside it, filtered by group and mask. Our frame is
// printed as a ratio to the fastest.
//
// The reference, in the same run: the data-oriented version of the same workload, as an
// engineer who wants it fast would write it. Zombies and bullets are plain arrays; the same
// counts, motions (walking in on fixed steps, turning to the target inside the focus radius,
// stopping to attack, the walk and attack poses, bullets moved each frame), the same shapes in
// the same collision world with our LayerBroadphase; boxes are computed from the arrays,
// transforms written only for the objects in a broadphase pair; a bullet's first penetrating
// contact with a zombie damages it (at the point of its capsule nearest to the bullet) and ends
// the flight; a spent bullet is fired again. Each case ends with our frame as a time ratio to it.
//
// The bullets fly above the zombies' heads, except in the hit case (1 000 + 2 000 at zombie
// height), where contacts and damage are part of the measurement. A hit spawns a floating text
// from its template, a spawn by design: the hit case takes the text component off its zombies,
// and gives them life enough not to die, on both sides.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "allockit/AllocationCounter.h"
#include "content/player/PlayerTemplates.h"
#include "content/scenes/GameContent.h"
#include "game/enemy/EnemyFactory.h"
#include "game/enemy/EnemyLifeSystem.h"
#include "game/enemy/EnemySystem.h"
#include "game/player/BulletSystem.h"
#include "game/player/PlayerFactory.h"
#include "game/presentation/Text3DSystem.h"
#include "platform/base/DataDirectory.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/LayerBroadphase.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Runtime.h"

namespace {
// Heap allocations so far, counted by allockit from the first call on.
unsigned long long Allocations() {
  static testkit::AllocationCounter counter;
  return static_cast<unsigned long long>(counter.Count());
}
// Bullet allocates through its own hooks, not operator new: counted the same way.
void* BulletAllocate(std::size_t size) {
  testkit::CountAllocation();
  return std::malloc(size ? size : 1);
}
void BulletFree(void* p) { std::free(p); }
}  // namespace

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr double kFrameDt = 1.0 / 60.0;
constexpr int kWarmupFrames = 120;
constexpr int kMeasuredFrames = 600;
constexpr float kAttackRadius = 1.5f;  // the walking state's attack distance
constexpr float kBulletLow = 3.2f, kBulletHigh = 4.2f;  // above the big zombie's 2.55 height
constexpr float kHitLow = 0.4f, kHitHigh = 1.5f;        // through every kind of zombie
constexpr float kUndyingLife = 1e6f;                   // of the hit case's zombies

// ---- the shared harness -------------------------------------------------------------------

struct Timing {
  double meanUs = 0;
  double medianUs = 0;
};

// `frame` runs kWarmupFrames untimed, then kMeasuredFrames timed one by one.
Timing TimeFrames(const std::function<void()>& frame) {
  for (int i = 0; i < kWarmupFrames; ++i) frame();
  std::vector<double> us(kMeasuredFrames);
  const auto start = Clock::now();
  for (int i = 0; i < kMeasuredFrames; ++i) {
    const auto t0 = Clock::now();
    frame();
    us[static_cast<size_t>(i)] = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  }
  const double total = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  std::nth_element(us.begin(), us.begin() + kMeasuredFrames / 2, us.end());
  return {total / kMeasuredFrames, us[kMeasuredFrames / 2]};
}

// ---- the scenario, shared by both sides ---------------------------------------------------

struct ZombieStart {
  Vec3 position;
  int kind;  // 0 normal, 1 speed, 2 big
};
struct BulletStart {
  Vec3 position;  // where it is first seen
  Vec3 refire;    // where it is fired again from when its flight ends
};

struct Scenario {
  int zombies = 0;
  int bullets = 0;
  bool hits = false;  // bullets at zombie height
  std::vector<ZombieStart> zombieStarts;
  std::vector<BulletStart> bulletStarts;
  float depth = 0;  // of the band the zombies start in
};

// Zombies over a 150° sector in front of the target, the band's area growing with their
// number so density stays about the same; bullets crossing over the band along +x.
Scenario MakeScenario(int zombies, int bullets, bool hits) {
  Scenario s;
  s.zombies = zombies;
  s.bullets = bullets;
  s.hits = hits;
  const float low = hits ? kHitLow : kBulletLow, high = hits ? kHitHigh : kBulletHigh;
  s.depth = 8.0f + 2.0f * std::sqrt(static_cast<float>(zombies));
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int i = 0; i < zombies; ++i) {
    const float r = kAttackRadius + 0.2f + s.depth * std::sqrt(unit(rng));
    const float a = glm::radians(-75.0f + 150.0f * unit(rng));
    s.zombieStarts.push_back({{r * std::sin(a), 0, r * std::cos(a)}, i % 3});
  }
  for (int i = 0; i < bullets; ++i) {
    const float y = low + (high - low) * unit(rng);
    const float z = s.depth * unit(rng);
    const float x0 = -s.depth - 2;
    s.bulletStarts.push_back({{x0 + 28.0f * unit(rng), y, z}, {x0, y, z}});
  }
  return s;
}

// ---- our side: the engine with the game's templates ---------------------------------------

struct OurResult {
  Timing timing;
  double allocationsPerFrame = 0;
  long framesAllocating = 0;
  unsigned long long spawnAllocations = 0;
  int attacking = 0;
  float fixedDelta = 0.02f;
  std::vector<ColliderGeometry> zombieShapes;  // per kind, at the origin
  float bulletRadius = 0.12f;
  float bulletSpeed = 14, bulletLifetime = 2;
  float zombieSpeed[3] = {1, 2, 0.6f};
  long hits = 0;  // damage taken by the zombies over the timed frames, in bullets
};

// With `timed` false only the figures the other sides need are taken.
OurResult RunOurs(const Scenario& s, bool timed) {
  OurResult result;
  Engine engine(std::make_unique<VirtualClock>(60));
  InstallEngineModules(engine);
  content::RegisterGameContent();
  content::ConfigurePhysicsLayers();
  Scene& scene = *engine.scenes().GetActiveScene();
  result.fixedDelta = static_cast<float>(engine.time().fixedDeltaTime);

  SceneObject& target = scene.CreateObject("Target");
  scene.CreateObject("PlayerFactory").AddComponent<game::player::PlayerFactory>().objReference.Reset(&target);
  auto& factory = scene.CreateObject("EnemyFactory").AddComponent<game::enemy::EnemyFactory>();
  factory.SetEnemyTemplate(0, "Zombie_Normal");
  factory.SetEnemyTemplate(1, "Zombie_Speed");
  factory.SetEnemyTemplate(2, "Zombie_Big");
  engine.Step();

  const unsigned long long beforeSpawn = Allocations();
  result.zombieShapes.resize(3);
  for (const ZombieStart& z : s.zombieStarts) {
    SceneObject* zombie = factory.Create(z.position, static_cast<game::core::ZOMBIE_TYPE>(z.kind));
    if (!zombie) std::abort();
    zombie->transform().SetRotation(math::LookRotation(glm::normalize(-z.position)));
    result.zombieSpeed[z.kind] = zombie->GetComponent<game::enemy::EnemySystem>()->movementSpeed();
    if (s.hits) {
      auto* life = zombie->GetComponent<game::enemy::EnemyLifeSystem>();
      life->SetLife(kUndyingLife);
      platform::Destroy(zombie->GetComponent<game::presentation::Text3DSystem>());
    }
    ColliderGeometry g = zombie->GetComponent<CapsuleCollider>()->WorldGeometry();
    g.center -= z.position;
    result.zombieShapes[static_cast<size_t>(z.kind)] = g;
  }
  struct Shot {
    game::player::BulletSystem* bullet;
    Vec3 refire;
  };
  std::vector<Shot> shots;
  shots.reserve(s.bulletStarts.size());
  for (const BulletStart& b : s.bulletStarts) {
    SceneObject* object = ObjectTemplates::Instantiate(content::player::kBulletTemplate, b.position, Quat(1, 0, 0, 0));
    if (!object) std::abort();
    auto* bullet = object->GetComponent<game::player::BulletSystem>();
    result.bulletSpeed = bullet->speed();
    result.bulletLifetime = bullet->deactivateTime();
    result.bulletRadius = object->GetComponent<SphereCollider>()->WorldGeometry().radius;
    bullet->Initialize(1, {1, 0, 0});
    shots.push_back({bullet, b.refire});
  }
  engine.Step();
  result.spawnAllocations = Allocations() - beforeSpawn;
  if (!timed) return result;

  // What the gun does: a bullet whose flight ended is fired again.
  auto frame = [&] {
    for (Shot& shot : shots) {
      SceneObject& object = shot.bullet->sceneObject();
      if (object.ActiveSelf()) continue;
      object.transform().SetPosition(shot.refire);
      object.SetActive(true);
      shot.bullet->Initialize(1, {1, 0, 0});
    }
    engine.Step();
  };
  long framesAllocating = 0;
  unsigned long long allocations = 0;
  auto counted = [&] {
    const unsigned long long before = Allocations();
    frame();
    const unsigned long long made = Allocations() - before;
    allocations += made;
    framesAllocating += made != 0;
  };
  for (int i = 0; i < kWarmupFrames; ++i) frame();
  result.timing = TimeFrames(counted);
  // The warm-up frames of TimeFrames are counted too: all of them are steady frames.
  result.allocationsPerFrame = static_cast<double>(allocations) / (kWarmupFrames + kMeasuredFrames);
  result.framesAllocating = framesAllocating;
  std::vector<SceneObject*> roots;
  scene.GetRootObjects(roots);
  for (SceneObject* root : roots) {
    if (auto* system = root->GetComponent<game::enemy::EnemySystem>())
      if (system->rigidBody() && system->rigidBody()->velocity == Vec3(0)) ++result.attacking;
    if (auto* life = root->GetComponent<game::enemy::EnemyLifeSystem>())
      if (s.hits) result.hits += std::lround(kUndyingLife - life->life());
  }
  return result;
}

// ---- the floor: a bare btCollisionWorld ---------------------------------------------------

enum class Broadphase { Layer, Dbvt, DbvtDeferred, DbvtPredicted, AxisSweep16, AxisSweep32, Simple };

const char* Name(Broadphase b) {
  switch (b) {
    case Broadphase::Layer: return "LayerBroadphase (ours)";
    case Broadphase::Dbvt: return "btDbvtBroadphase";
    case Broadphase::DbvtDeferred: return "btDbvtBroadphase deferred";
    case Broadphase::DbvtPredicted: return "btDbvtBroadphase predicted";
    case Broadphase::AxisSweep16: return "btAxisSweep3";
    case Broadphase::AxisSweep32: return "bt32BitAxisSweep3";
    case Broadphase::Simple: return "btSimpleBroadphase";
  }
  return "";
}

constexpr float kPrediction = 4;  // of btDbvtBroadphase's velocity prediction, tried as one variant
constexpr int kZombieGroup = 1 << 6;
constexpr int kBulletGroup = 1 << 7;
constexpr int kZombieLayer = 6, kBulletLayer = 7;  // for LayerBroadphase: a layer and a trigger flag

struct FloorResult {
  Timing timing;
  long contacts = 0;
};

FloorResult RunFloor(const Scenario& s, const OurResult& ours, Broadphase kind) {
  const int total = s.zombies + s.bullets;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  std::unique_ptr<btBroadphaseInterface> broadphase;
  const btVector3 lo(-300, -50, -300), hi(300, 50, 300);
  switch (kind) {
    case Broadphase::Layer: {
      auto layered = std::make_unique<LayerBroadphase>();
      layered->IgnoreLayerCollision(kBulletLayer, kBulletLayer, true);
      broadphase = std::move(layered);
      break;
    }
    case Broadphase::Dbvt: broadphase = std::make_unique<btDbvtBroadphase>(); break;
    case Broadphase::DbvtDeferred: {
      auto dbvt = std::make_unique<btDbvtBroadphase>();
      dbvt->m_deferedcollide = true;
      broadphase = std::move(dbvt);
      break;
    }
    case Broadphase::DbvtPredicted: {
      auto dbvt = std::make_unique<btDbvtBroadphase>();
      dbvt->m_deferedcollide = true;
      dbvt->setVelocityPrediction(kPrediction);
      broadphase = std::move(dbvt);
      break;
    }
    case Broadphase::AxisSweep16:
      broadphase = std::make_unique<btAxisSweep3>(lo, hi, static_cast<unsigned short>(std::min(total + 16, 65000)));
      break;
    case Broadphase::AxisSweep32: broadphase = std::make_unique<bt32BitAxisSweep3>(lo, hi, total + 16); break;
    case Broadphase::Simple: broadphase = std::make_unique<btSimpleBroadphase>(total + 16); break;
  }
  btCollisionWorld world(&dispatcher, broadphase.get(), &configuration);
  world.setForceUpdateAllAabbs(false);

  std::vector<std::unique_ptr<btCollisionShape>> zombieShapes;
  for (const ColliderGeometry& g : ours.zombieShapes) zombieShapes.push_back(std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfSegment));
  btSphereShape bulletShape(ours.bulletRadius);

  struct Walker {
    btCollisionObject object;
    btVector3 position, direction, offset;
    float speed;
    bool attacking = false;
  };
  struct Flier {
    btCollisionObject object;
    btVector3 position, refire;
    float age = 0;
  };
  std::vector<Walker> walkers(static_cast<size_t>(s.zombies));
  std::vector<Flier> fliers(static_cast<size_t>(s.bullets));
  for (int i = 0; i < s.zombies; ++i) {
    const ZombieStart& z = s.zombieStarts[static_cast<size_t>(i)];
    Walker& w = walkers[static_cast<size_t>(i)];
    const ColliderGeometry& g = ours.zombieShapes[static_cast<size_t>(z.kind)];
    w.position = {z.position.x, z.position.y, z.position.z};
    w.direction = -w.position.normalized();
    w.offset = {g.center.x, g.center.y, g.center.z};
    w.speed = ours.zombieSpeed[z.kind];
    w.object.setCollisionShape(zombieShapes[static_cast<size_t>(z.kind)].get());
    w.object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    w.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), w.position + w.offset));
    if (kind == Broadphase::Layer) {
      world.addCollisionObject(&w.object, kZombieLayer, 0);
    } else {
      world.addCollisionObject(&w.object, kZombieGroup, kBulletGroup);
    }
  }
  for (int i = 0; i < s.bullets; ++i) {
    const BulletStart& b = s.bulletStarts[static_cast<size_t>(i)];
    Flier& f = fliers[static_cast<size_t>(i)];
    f.position = {b.position.x, b.position.y, b.position.z};
    f.refire = {b.refire.x, b.refire.y, b.refire.z};
    f.object.setCollisionShape(&bulletShape);
    f.object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    f.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), f.position));
    if (kind == Broadphase::Layer) {
      world.addCollisionObject(&f.object, kBulletLayer, LayerBroadphase::kTriggerBit);
    } else {
      world.addCollisionObject(&f.object, kBulletGroup, kZombieGroup);
    }
  }

  FloorResult result;
  const float fixed = ours.fixedDelta;
  const float dt = static_cast<float>(kFrameDt);
  double accumulator = 0;
  auto frame = [&] {
    accumulator += kFrameDt;
    while (accumulator >= fixed) {
      accumulator -= fixed;
      for (Walker& w : walkers) {
        if (w.attacking) continue;
        w.position += w.direction * (w.speed * fixed);
        if (w.position.length2() < kAttackRadius * kAttackRadius) w.attacking = true;
        w.object.getWorldTransform().setOrigin(w.position + w.offset);
      }
      world.performDiscreteCollisionDetection();
      long contacts = 0;
      for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        for (int c = 0; c < m.getNumContacts(); ++c)
          if (m.getContactPoint(c).getDistance() < 0) {
            ++contacts;
            break;
          }
      }
      result.contacts = contacts;
    }
    for (Flier& f : fliers) {
      f.age += dt;
      if (f.age > ours.bulletLifetime) {
        f.age = 0;
        f.position = f.refire;
      } else {
        f.position += btVector3(ours.bulletSpeed * dt, 0, 0);
      }
      f.object.getWorldTransform().setOrigin(f.position);
    }
  };
  result.timing = TimeFrames(frame);
  for (Walker& w : walkers) world.removeCollisionObject(&w.object);
  for (Flier& f : fliers) world.removeCollisionObject(&f.object);
  return result;
}


// ---- the reference: the same horde, data-oriented -----------------------------------------

struct DodResult {
  Timing timing;
  long hits = 0;
  int attacking = 0;
};

constexpr float kFocusRadius = 5;           // the walking state's turning distance
constexpr float kWalkLean = 8, kWalkSway = 6, kLunge = 30;  // the zombie poses, in degrees
constexpr float kWalkCycle = 1.0f, kAttackCycle = 0.6f;    // their clips, in seconds

DodResult RunDataOriented(const Scenario& s, const OurResult& ours) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  LayerBroadphase broadphase;
  broadphase.IgnoreLayerCollision(kBulletLayer, kBulletLayer, true);
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);
  world.setForceUpdateAllAabbs(false);

  btCapsuleShape* zombieShape[3];
  std::vector<std::unique_ptr<btCapsuleShape>> capsules;
  for (int k = 0; k < 3; ++k) {
    const ColliderGeometry& g = ours.zombieShapes[static_cast<size_t>(k)];
    capsules.push_back(std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfSegment));
    zombieShape[k] = capsules.back().get();
  }
  btSphereShape bulletShape(ours.bulletRadius);
  const float reach = gContactBreakingThreshold;

  // Zombies: feet on the ground, an upright capsule above them.
  const size_t nz = static_cast<size_t>(s.zombies), nb = static_cast<size_t>(s.bullets);
  std::vector<Vec3> zPosition(nz), zForward(nz), zHitPoint(nz);
  std::vector<Quat> zRotation(nz), zPose(nz);
  std::vector<float> zSpeed(nz), zClock(nz, 0), zLife(nz), zCenterY(nz), zRadius(nz), zHalf(nz);
  std::vector<uint8_t> zAttacking(nz, 0);
  std::vector<btCollisionObject> zObject(nz);
  // Bullets: the trigger layer.
  std::vector<Vec3> bPosition(nb), bDirection(nb), bRefire(nb);
  std::vector<uint8_t> bActive(nb, 1);
  // Lifetimes as a queue of (frame due, bullet), in firing order: as in the game, a hit does not
  // cancel its flight's timer, which ends the slot's next flight if that is still on.
  struct Expiry {
    long due;
    uint32_t bullet;
  };
  const long lifetimeFrames = std::lround(ours.bulletLifetime / kFrameDt);
  std::vector<Expiry> expiries(nb * static_cast<size_t>(lifetimeFrames + 2) + 1);
  size_t expiryHead = 0, expiryTail = 0;
  long frameIndex = 0;
  auto fire = [&](size_t i) {
    expiries[expiryTail] = {frameIndex + lifetimeFrames, static_cast<uint32_t>(i)};
    expiryTail = (expiryTail + 1) % expiries.size();
  };
  std::vector<int> bHit(nb, -1);
  std::vector<btCollisionObject> bObject(nb);

  for (size_t i = 0; i < nz; ++i) {
    const ZombieStart& z = s.zombieStarts[i];
    const ColliderGeometry& g = ours.zombieShapes[static_cast<size_t>(z.kind)];
    zPosition[i] = z.position;
    zForward[i] = glm::normalize(-z.position);
    zRotation[i] = math::LookRotation(zForward[i]);
    zSpeed[i] = ours.zombieSpeed[z.kind];
    zLife[i] = s.hits ? kUndyingLife : 2;
    zCenterY[i] = g.center.y;
    zRadius[i] = g.radius;
    zHalf[i] = g.halfSegment;
    btCollisionObject& o = zObject[i];
    o.setCollisionShape(zombieShape[z.kind]);
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    o.setUserIndex(static_cast<int>(i));
    o.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(z.position.x, g.center.y, z.position.z)));
    world.addCollisionObject(&o, kZombieLayer, 0);
  }
  for (size_t i = 0; i < nb; ++i) {
    bPosition[i] = s.bulletStarts[i].position;
    bRefire[i] = s.bulletStarts[i].refire;
    bDirection[i] = {1, 0, 0};
    btCollisionObject& o = bObject[i];
    o.setCollisionShape(&bulletShape);
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.setUserIndex(-1 - static_cast<int>(i));
    o.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(bPosition[i].x, bPosition[i].y, bPosition[i].z)));
    world.addCollisionObject(&o, kBulletLayer, LayerBroadphase::kTriggerBit);
    fire(i);
  }

  auto writeTransform = [&](btCollisionObject& o) {
    const int index = o.getUserIndex();
    btTransform& t = o.getWorldTransform();
    if (index >= 0) {
      const size_t i = static_cast<size_t>(index);
      const Quat& r = zRotation[i];
      t.setRotation(btQuaternion(r.x, r.y, r.z, r.w));
      t.setOrigin(btVector3(zPosition[i].x, zCenterY[i], zPosition[i].z));
    } else {
      const Vec3& p = bPosition[static_cast<size_t>(-1 - index)];
      t.setOrigin(btVector3(p.x, p.y, p.z));
    }
  };

  DodResult result;
  const float fixed = ours.fixedDelta;
  const float dt = static_cast<float>(kFrameDt);
  double accumulator = 0;
  auto physicsStep = [&] {
    // Zombies: attack once in reach, else walk on.
    for (size_t i = 0; i < nz; ++i) {
      if (zAttacking[i]) continue;
      if (glm::length(zPosition[i]) < kAttackRadius) {
        zAttacking[i] = 1;
        zClock[i] = 0;
        continue;
      }
      zPosition[i] += zForward[i] * (zSpeed[i] * fixed);
      const btVector3 c(zPosition[i].x, zCenterY[i], zPosition[i].z);
      const btVector3 e(zRadius[i] + reach, zHalf[i] + zRadius[i] + reach, zRadius[i] + reach);
      broadphase.setAabb(zObject[i].getBroadphaseHandle(), c - e, c + e, &dispatcher);
    }
    const float br = ours.bulletRadius + reach;
    for (size_t i = 0; i < nb; ++i) {
      if (!bActive[i]) continue;
      const btVector3 c(bPosition[i].x, bPosition[i].y, bPosition[i].z);
      broadphase.setAabb(bObject[i].getBroadphaseHandle(), c - btVector3(br, br, br), c + btVector3(br, br, br), &dispatcher);
    }
    // Only this step's contacts count.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    world.computeOverlappingPairs();
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      writeTransform(*static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
      writeTransform(*static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
    }
    dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(), world.getDispatchInfo(), &dispatcher);
    // A bullet hits the first zombie it penetrates (the lowest index), once.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
      bool penetrates = false;
      for (int c = 0; c < m.getNumContacts() && !penetrates; ++c) penetrates = m.getContactPoint(c).getDistance() < 0;
      if (!penetrates) continue;
      int a = m.getBody0()->getUserIndex(), b = m.getBody1()->getUserIndex();
      if (a < 0) std::swap(a, b);
      if (a < 0 || b >= 0) continue;
      int& hit = bHit[static_cast<size_t>(-1 - b)];
      if (hit < 0 || a < hit) hit = a;
    }
    for (size_t i = 0; i < nb; ++i) {
      if (bHit[i] < 0) continue;
      const size_t z = static_cast<size_t>(bHit[i]);
      bHit[i] = -1;
      zLife[z] -= 1;
      ++result.hits;
      // The point of the capsule nearest to the bullet, where the hit effect plays.
      const Vec3 p = bPosition[i];
      const float lo = zCenterY[z] - zHalf[z], hi = zCenterY[z] + zHalf[z];
      const Vec3 axis{zPosition[z].x, std::clamp(p.y, lo, hi), zPosition[z].z};
      const Vec3 d = p - axis;
      const float len = glm::length(d);
      zHitPoint[z] = len <= zRadius[z] ? p : axis + d * (zRadius[z] / len);
      bActive[i] = 0;
      world.removeCollisionObject(&bObject[i]);
    }
  };

  auto frame = [&] {
    // The gun: a spent bullet is fired again.
    for (size_t i = 0; i < nb; ++i) {
      if (bActive[i]) continue;
      bActive[i] = 1;
      fire(i);
      bPosition[i] = bRefire[i];
      writeTransform(bObject[i]);
      world.addCollisionObject(&bObject[i], kBulletLayer, LayerBroadphase::kTriggerBit);
    }
    accumulator += kFrameDt;
    while (accumulator >= fixed) {
      accumulator -= fixed;
      physicsStep();
    }
    // Zombies near the target turn to it; every zombie takes the pose of its walk or attack.
    for (size_t i = 0; i < nz; ++i) {
      const Vec3 toTarget = -zPosition[i];
      if (!zAttacking[i] && glm::dot(toTarget, toTarget) <= kFocusRadius * kFocusRadius && glm::dot(toTarget, toTarget) > 0) {
        zRotation[i] = math::Nlerp(zRotation[i], math::LookRotation(glm::normalize(toTarget)), dt);
        zForward[i] = math::RotateAxis(zRotation[i], 2);
      }
      const float cycle = zAttacking[i] ? kAttackCycle : kWalkCycle;
      zClock[i] += dt;
      if (zClock[i] >= cycle) zClock[i] -= cycle;
      float pitch = kWalkLean, roll = 0;
      if (zAttacking[i]) {
        pitch += kLunge * std::sin(zClock[i] / kAttackCycle * glm::pi<float>());
      } else {
        roll = kWalkSway * std::sin(zClock[i] / kWalkCycle * glm::two_pi<float>());
      }
      zPose[i] = glm::angleAxis(glm::radians(pitch), Vec3(1, 0, 0)) * glm::angleAxis(glm::radians(roll), Vec3(0, 0, 1));
    }
    // Bullets fly on; the lifetimes that ran out end their slots' flights.
    for (size_t i = 0; i < nb; ++i)
      if (bActive[i]) bPosition[i] += bDirection[i] * (dt * ours.bulletSpeed);
    ++frameIndex;
    while (expiryHead != expiryTail && expiries[expiryHead].due <= frameIndex) {
      const uint32_t i = expiries[expiryHead].bullet;
      expiryHead = (expiryHead + 1) % expiries.size();
      if (!bActive[i]) continue;
      bActive[i] = 0;
      world.removeCollisionObject(&bObject[i]);
    }
  };
  // As many frames before the timed ones as our side runs.
  for (int i = 0; i < kWarmupFrames; ++i) frame();
  result.timing = TimeFrames(frame);
  for (size_t i = 0; i < nz; ++i) {
    world.removeCollisionObject(&zObject[i]);
    result.attacking += zAttacking[i];
  }
  for (size_t i = 0; i < nb; ++i)
    if (bActive[i]) world.removeCollisionObject(&bObject[i]);
  return result;
}

}  // namespace

// bench_horde [zombies bullets [ours|floor|dod] [hits]]: one case only; only our side with
// "ours", only the floor with our broadphase with "floor", only the data-oriented reference with
// "dod"; "hits" flies that case's bullets at zombie height.
int main(int argc, char** argv) {
  const int onlyZombies = argc > 2 ? std::atoi(argv[1]) : 0;
  const int onlyBullets = argc > 2 ? std::atoi(argv[2]) : 0;
  std::string only;
  bool onlyHits = false;
  for (int i = 3; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "hits") onlyHits = true;
    else only = word;
  }
  const bool runOurs = only.empty() || only == "ours";
  const bool runDod = only.empty() || only == "dod";
  const bool runFloor = only.empty() || only == "floor";
  btAlignedAllocSetCustom(BulletAllocate, BulletFree);
  const auto data = std::filesystem::temp_directory_path() / "gunner-bench-horde";
  std::filesystem::remove_all(data);
  DataDirectory::Set(data);
  SettingsAssets::SetRoot(std::filesystem::path(GUNNER_SOURCE_DIR) / "assets");
  Log::SetStderrSink(false);

  std::printf("horde: %d warm-up + %d timed frames at 60 fps, mean (median) per frame\n", kWarmupFrames,
              kMeasuredFrames);
  struct Case {
    int zombies, bullets;
    bool hits;
  };
  const Case cases[] = {{10, 100, false},   {100, 100, false},   {1000, 100, false},  {10, 2000, false},
                        {100, 2000, false}, {1000, 2000, false}, {1000, 2000, true}};
  for (const Case& c : cases) {
    if (onlyZombies && (c.zombies != onlyZombies || c.bullets != onlyBullets || c.hits != onlyHits)) continue;
    const Scenario s = MakeScenario(c.zombies, c.bullets, c.hits);
    const int entities = c.zombies + c.bullets;
    // The reference needs the shapes and speeds our templates give: the engine is built for
    // them even when our frame is not timed.
    OurResult ours;
    if (runOurs) {
      ours = RunOurs(s, true);
      std::printf("\n%4d zombies + %4d bullets%s: ours %8.1f us (%.1f) per frame, %.0f ns per entity, "
                  "%.3f allocs per steady frame (%ld frames allocate), %llu allocs spawning, %d attacking, %ld hits\n",
                  c.zombies, c.bullets, c.hits ? " at zombie height" : "", ours.timing.meanUs, ours.timing.medianUs,
                  1000.0 * ours.timing.meanUs / entities, ours.allocationsPerFrame, ours.framesAllocating,
                  ours.spawnAllocations, ours.attacking, ours.hits);
    } else {
      ours = RunOurs(s, false);
      std::printf("\n%4d zombies + %4d bullets%s\n", c.zombies, c.bullets, c.hits ? " at zombie height" : "");
    }
    double dodUs = 0;
    if (runDod) {
      const DodResult dod = RunDataOriented(s, ours);
      dodUs = dod.timing.meanUs;
      std::printf("  data-oriented %26s %8.1f us (%.1f) per frame, %d attacking, %ld hits\n", "", dod.timing.meanUs,
                  dod.timing.medianUs, dod.attacking, dod.hits);
    }
    if (runFloor) {
      double best = 0;
      const char* bestName = "";
      for (Broadphase b : {Broadphase::Layer, Broadphase::Dbvt, Broadphase::DbvtDeferred, Broadphase::DbvtPredicted,
                           Broadphase::AxisSweep16, Broadphase::AxisSweep32, Broadphase::Simple}) {
        if (!only.empty() && b != Broadphase::Layer) continue;
        if (b == Broadphase::Simple && entities > 1200) {
          std::printf("  floor %-26s skipped: all pairs of %d proxies\n", Name(b), entities);
          continue;
        }
        const FloorResult floor = RunFloor(s, ours, b);
        if (runOurs) {
          std::printf("  floor %-26s %8.1f us (%.1f) per frame, %ld contacts, ours / floor %.2f\n", Name(b),
                      floor.timing.meanUs, floor.timing.medianUs, floor.contacts, ours.timing.meanUs / floor.timing.meanUs);
        } else {
          std::printf("  floor %-26s %8.1f us (%.1f) per frame, %ld contacts\n", Name(b), floor.timing.meanUs,
                      floor.timing.medianUs, floor.contacts);
        }
        if (best == 0 || floor.timing.meanUs < best) {
          best = floor.timing.meanUs;
          bestName = Name(b);
        }
      }
      if (runOurs) std::printf("  ours / best floor (%s): %.2f\n", bestName, ours.timing.meanUs / best);
    }
    if (runOurs && runDod) std::printf("  ours / data-oriented: %.2f\n", ours.timing.meanUs / dodUs);
  }
  return 0;
}

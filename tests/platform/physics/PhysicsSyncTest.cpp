// The per-step sync: whichever way a volume is brought up to date (the short way of a root
// sphere or capsule that only moves or turns, or the general one), its broadphase box is its
// collider's own bounds, bit for bit, and its contacts are those of where it is now.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using physics_test::PhysicsTest;
using Calls = std::vector<std::string>;

namespace {

class PhysicsSyncTest : public PhysicsTest {
protected:
  // The box the world must hold for `c`: its bounds worked out afresh, grown as the world grows them.
  void ExpectBoxOf(const Collider& c) {
    const Bounds b = c.Bounds();
    const Vec3 reach = glm::max(b.extents, Vec3(1e-4f)) + Vec3(gContactBreakingThreshold);
    Vec3 min, max;
    ASSERT_TRUE(PhysicsWorld::Get().BroadphaseBox(c, min, max)) << c.sceneObject().Name();
    EXPECT_EQ(min, b.center - reach) << c.sceneObject().Name();
    EXPECT_EQ(max, b.center + reach) << c.sceneObject().Name();
  }
  SphereCollider& Sphere(const char* name, Vec3 position, float radius) {
    auto& s = At(name, position).AddComponent<SphereCollider>();
    s.SetRadius(radius);
    return s;
  }
  CapsuleCollider& Capsule(const char* name, Vec3 position, Vec3 center = {0, 1, 0}) {
    auto& c = At(name, position).AddComponent<CapsuleCollider>();
    c.SetRadius(0.3f);
    c.SetHeight(2);
    c.SetCenter(center);
    return c;
  }
  // The enters and exits recorded so far, the stays left out.
  Calls Changes() const {
    Calls out;
    for (const std::string& call : calls)
      if (call.find(".stay(") == std::string::npos) out.push_back(call);
    return out;
  }
  BoxCollider& Zone(const char* name, Vec3 position, Vec3 size) {
    auto& box = At(name, position).AddComponent<BoxCollider>();
    box.SetSize(size);
    box.isTrigger = true;
    return box;
  }
};

Quat Turn(float degrees, Vec3 axis) { return math::AngleAxis(degrees, axis); }

}  // namespace

TEST_F(PhysicsSyncTest, EveryChangeOfAVolumeReachesItsBroadphaseBox) {
  struct Case {
    const char* name;
    std::function<Collider&()> make;
    std::function<void(Collider&)> change;
  };
  auto parent = [this](const char* name) -> Transform& {
    SceneObject& p = At(name, {1, 2, 3});
    p.transform().SetRotation(Turn(30, {0, 0, 1}));
    p.transform().SetLocalScale({2, 1, 1.5f});
    return p.transform();
  };
  const Case cases[] = {
      {"root sphere moved", [&]() -> Collider& { return Sphere("a", {0, 0, 0}, 0.2f); },
       [](Collider& c) { c.transform().SetPosition({3.25f, -1, 0.5f}); }},
      {"root capsule with an offset centre moved and turned",
       [&]() -> Collider& { return Capsule("b", {0, 0, 0}); },
       [](Collider& c) {
         c.transform().SetPosition({-2, 0, 4});
         c.transform().SetRotation(Turn(90, {0, 0, 1}));
       }},
      {"root capsule turned and turned back", [&]() -> Collider& { return Capsule("c", {1, 0, 0}); },
       [this](Collider& c) {
         c.transform().SetRotation(Turn(37, {1, 0, 0}));
         Step(1);
         ExpectBoxOf(c);
         c.transform().SetRotation(Quat(1, 0, 0, 0));
       }},
      {"root capsule centred off two axes, moved and turned",
       [&]() -> Collider& { return Capsule("d", {0, 0, 0}, {0.5f, 1, 0}); },
       [](Collider& c) {
         c.transform().SetPosition({1, 1, 1});
         c.transform().SetRotation(Turn(45, {0, 1, 0}));
       }},
      {"root sphere scaled", [&]() -> Collider& { return Sphere("e", {0, 0, 0}, 0.2f); },
       [](Collider& c) { c.transform().SetLocalScale({2, 3, 1}); }},
      {"root capsule scaled along its axis and moved", [&]() -> Collider& { return Capsule("f", {0, 0, 0}); },
       [](Collider& c) {
         c.transform().SetLocalScale({1, 2.5f, 1});
         c.transform().SetPosition({0, 0, -3});
       }},
      {"root sphere resized where it stands", [&]() -> Collider& { return Sphere("g", {0, 0, 0}, 0.2f); },
       [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(0.75f); }},
      {"root capsule re-centred where it stands", [&]() -> Collider& { return Capsule("h", {0, 0, 0}); },
       [](Collider& c) { c.SetCenter({0, 0, 2}); }},
      {"root capsule laid along x and resized", [&]() -> Collider& { return Capsule("i", {0, 0, 0}); },
       [](Collider& c) {
         auto& capsule = static_cast<CapsuleCollider&>(c);
         capsule.SetDirection(0);
         capsule.SetHeight(3);
       }},
      {"root sphere put under a turned, scaled parent", [&]() -> Collider& { return Sphere("j", {0, 0, 0}, 0.2f); },
       [&](Collider& c) { c.transform().SetParent(&parent("j parent"), false); }},
      {"child capsule whose parent moves and turns",
       [&]() -> Collider& {
         CapsuleCollider& c = Capsule("k", {0, 0, 0});
         c.transform().SetParent(&parent("k parent"), false);
         return c;
       },
       [](Collider& c) {
         c.transform().Parent()->SetPosition({-4, 0, 0});
         c.transform().Parent()->SetRotation(Turn(-60, {0, 1, 0}));
       }},
      {"child sphere made a root again and moved",
       [&]() -> Collider& {
         SphereCollider& c = Sphere("l", {0, 0, 0}, 0.2f);
         c.transform().SetParent(&parent("l parent"), false);
         return c;
       },
       [](Collider& c) {
         c.transform().SetParent(nullptr, true);
         c.transform().SetPosition({0.5f, 0.5f, 0.5f});
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Collider& c = test.make();
    Step(1);
    ExpectBoxOf(c);
    test.change(c);
    Step(1);
    ExpectBoxOf(c);
    // And once more: the step after a change takes whichever way applies now.
    c.transform().SetPosition(c.transform().Position() + Vec3(0.125f, 0, 0));
    Step(1);
    ExpectBoxOf(c);
  }
}

TEST_F(PhysicsSyncTest, AMovedOrTurnedVolumeMeetsTheZonesWhereItIsNow) {
  Zone("Left", {-5, 0, 0}, {1, 1, 1});
  Zone("Right", {5, 0, 0}, {1, 1, 1});
  Zone("High", {0, 0, 2}, {1, 1, 1});
  CapsuleCollider& walker = Capsule("Walker", {0, -10, 0});
  Record(walker.sceneObject());

  walker.transform().SetPosition({-5, -1, 0});  // the capsule's upper half in Left
  Step(1);
  walker.transform().SetPosition({5, -1, 0});
  Step(1);
  // Laid along z from its feet at the origin (the centre offset turns with it): it reaches High.
  walker.transform().SetPosition({0, 0, 0});
  walker.transform().SetRotation(Turn(90, {1, 0, 0}));
  Step(1);
  // Each step's enters come before its exits.
  EXPECT_EQ(Changes(), (Calls{"Walker.enter(Left)", "Walker.enter(Right)", "Walker.exit(Left)", "Walker.enter(High)",
                              "Walker.exit(Right)"}));
  ExpectBoxOf(walker);
}

TEST_F(PhysicsSyncTest, ATriggerFlagFlippedOnAStillVolumeTakesEffectOnTheNextStep) {
  SphereCollider& a = Sphere("A", {0, 0, 0}, 0.5f);
  Sphere("B", {0.5f, 0, 0}, 0.5f);
  Record(a.sceneObject());
  Step(1);
  EXPECT_TRUE(calls.empty());  // two solid volumes report nothing
  a.isTrigger = true;
  Step(1);
  EXPECT_EQ(calls, (Calls{"A.enter(B)"}));
  a.isTrigger = false;
  calls.clear();
  Step(1);
  EXPECT_EQ(calls, (Calls{"A.exit(B)"}));
  ExpectBoxOf(a);
}

TEST_F(PhysicsSyncTest, VolumesEnabledDisabledAndDestroyedFromCallbacksKeepTheirOwnSlots) {
  Zone("Zone", {0, 0, 0}, {2, 2, 2});
  SphereCollider& bullet = Sphere("Bullet", {0, 0, 0}, 0.1f);
  bullet.isTrigger = true;
  SphereCollider& pooled = Sphere("Pooled", {0.5f, 0, 0}, 0.1f);
  SphereCollider& doomed = Sphere("Doomed", {-0.5f, 0, 0}, 0.1f);
  auto& recorder = Record(bullet.sceneObject());
  Record(pooled.sceneObject());
  SphereCollider* spawned = nullptr;
  // The bullet's first contact takes the pooled volume out, destroys another and makes a new one.
  recorder.onEnter = [&](Collider&) {
    if (spawned) return;
    pooled.sceneObject().SetActive(false);
    Destroy(&doomed.sceneObject());
    spawned = &Sphere("Spawned", {0, 0.5f, 0}, 0.1f);
  };
  Step(1);
  ASSERT_NE(spawned, nullptr);
  EXPECT_FALSE(pooled.IsInWorld());
  Step(1);  // the doomed object is gone: its slot is free for the next volume
  ExpectBoxOf(*spawned);
  SphereCollider& reused = Sphere("Reused", {6, 0, 0}, 0.4f);
  Record(reused.sceneObject());
  // The pooled volume comes back elsewhere: a fresh box there, a fresh enter.
  pooled.transform().SetPosition({0, -0.5f, 0});
  pooled.sceneObject().SetActive(true);
  calls.clear();
  Step(1);
  ExpectBoxOf(pooled);
  ExpectBoxOf(reused);
  ExpectBoxOf(bullet);
  EXPECT_EQ(Changes(), (Calls{"Pooled.enter(Zone)"}));
  // The new volume lives in its own place: moved into the zone, it meets it.
  reused.transform().SetPosition({0.75f, 0.75f, 0});
  calls.clear();
  Step(1);
  EXPECT_EQ(Changes(), (Calls{"Reused.enter(Zone)"}));
  ExpectBoxOf(reused);
  EXPECT_EQ(PhysicsWorld::Get().ColliderCount(), 5);  // zone, bullet, pooled, spawned, reused
}

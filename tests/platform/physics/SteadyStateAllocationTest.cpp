// Counts heap allocations (ours through operator new, Bullet's through its allocator hook)
// while the physics world steps a scene that repeats itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletCollisionCommon.h>

#include "PhysicsTestSupport.h"
#include "allockit/AllocationCounter.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerBroadphase.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {

const bool g_bulletHooked = [] {
  btAlignedAllocSetCustom(
      [](size_t size) {
        testkit::CountAllocation();
        return std::malloc(size ? size : 1);
      },
      [](void* p) { std::free(p); });
  return true;
}();

}  // namespace

using namespace platform;

namespace {

class Counter : public Component {
public:
  int calls = 0;

private:
  void OnTriggerEnter(Collider&) override { ++calls; }
  void OnTriggerStay(Collider&) override { ++calls; }
  void OnTriggerExit(Collider&) override { ++calls; }
};

class SteadyStateAllocationTest : public physics_test::PhysicsTest {};

}  // namespace

TEST_F(SteadyStateAllocationTest, ARepeatingSceneStepsWithoutAllocating) {
  ASSERT_TRUE(g_bulletHooked);
  std::vector<Counter*> counters;
  for (int i = 0; i < 40; ++i) {
    SceneObject& zone = At("Zone", {static_cast<float>(i % 8) * 2.5f, 0, static_cast<float>(i / 8) * 2.5f});
    zone.AddComponent<BoxCollider>().isTrigger = true;
    counters.push_back(&zone.AddComponent<Counter>());
  }
  std::vector<Body*> bodies;
  for (int i = 0; i < 120; ++i) {
    SceneObject& ball = At("Ball", {static_cast<float>(i % 12) * 1.6f, 0.2f, static_cast<float>(i / 12) * 1.1f});
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    auto& body = ball.AddComponent<Body>();
    body.velocity = {i % 2 ? 3.0f : -3.0f, 0, 1.5f};
    bodies.push_back(&body);
  }
  PhysicsWorld& world = PhysicsWorld::Get();
  // Velocities flip every 50 steps, so every 100 steps the scene is back where it started.
  auto run = [&](int steps) {
    for (int s = 0; s < steps; ++s) {
      world.Step(0.02f);
      if ((s + 1) % 50 == 0)
        for (Body* b : bodies) b->velocity = -b->velocity;
    }
  };
  run(200);
  int callsBefore = 0;
  for (Counter* c : counters) callsBefore += c->calls;

  testkit::AllocationCounter allocations;
  run(100);
  const int allocated = allocations.Stop();

  int calls = -callsBefore;
  for (Counter* c : counters) calls += c->calls;
  EXPECT_GT(calls, 100);  // the scene does make contacts
  EXPECT_EQ(allocated, 0);
}

// Volumes that stop, go to rest and start again move their leaves between the moving and resting
// trees: once the pair cache and the lists have grown to the scene, that takes no allocation.
TEST(BroadphaseAllocationTest, LeavesMoveBetweenMovingAndRestingTreesWithoutAllocating) {
  ASSERT_TRUE(g_bulletHooked);
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  LayerBroadphase broadphase;
  int client = 0;
  std::vector<btBroadphaseProxy*> proxies;
  const btVector3 half(0.4f, 0.4f, 0.4f);
  auto at = [](int i, int cycle) {
    return btVector3(static_cast<float>(i % 10), 0, static_cast<float>(i / 10) + ((cycle / 2) % 2 ? 0.3f : 0.0f));
  };
  for (int i = 0; i < 60; ++i)
    proxies.push_back(broadphase.createProxy(at(i, 0) - half, at(i, 0) + half, BOX_SHAPE_PROXYTYPE, &client, i % 2,
                                             i % 2 ? LayerBroadphase::kTriggerBit : 0, &dispatcher));
  // Each cycle moves one half of them a little (back and forth every other time), then lets
  // everything rest.
  auto cycle = [&](int n) {
    for (int k = 0; k < static_cast<int>(proxies.size()); ++k) {
      if ((k + n) % 2) continue;
      const btVector3 c = at(k, n);
      broadphase.setAabb(proxies[static_cast<size_t>(k)], c - half, c + half, &dispatcher);
    }
    for (uint32_t p = 0; p <= LayerBroadphase::kRestPasses; ++p) broadphase.calculateOverlappingPairs(&dispatcher);
  };
  for (int n = 0; n < 4; ++n) cycle(n);
  testkit::AllocationCounter allocations;
  for (int n = 4; n < 12; ++n) cycle(n);
  EXPECT_EQ(allocations.Stop(), 0);
  for (btBroadphaseProxy* p : proxies) broadphase.destroyProxy(p, &dispatcher);
}

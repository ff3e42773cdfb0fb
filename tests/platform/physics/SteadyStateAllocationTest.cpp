// Counts heap allocations (ours through operator new, Bullet's through its allocator hook)
// while the physics world steps a scene that repeats itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "PhysicsTestSupport.h"
#include "allockit/AllocationCounter.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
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

/*
 * Exercises ray casts and sphere overlaps against colliders placed straight into a scene. BoxAt
 * puts volumes along the ray and FirstHit reduces a cast to a name, so a miss compares as "none".
 * Queries that return several results fill a vector owned by the caller and return the count. Only
 * one test steps the engine first, so the answers have to come from the colliders as they stand at
 * the time of the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using physics_test::PhysicsTest;

namespace {

class PhysicsQueriesTest : public PhysicsTest {
protected:
  // A row of unit boxes along +z at z = 2, 4, 6 ...
  BoxCollider& BoxAt(const char* name, float z, int layer = 0, bool trigger = false) {
    SceneObject& o = At(name, {0, 0, z});
    o.SetLayer(layer);
    auto& box = o.AddComponent<BoxCollider>();
    box.isTrigger = trigger;
    return box;
  }
  // The default mask ~0 has all 32 layer bits set, so filtering starts only when a test passes its
  // own mask. The hit is read only after a successful cast.
  std::string FirstHit(const Ray& ray, float maxDistance = Physics::kInfinity, int mask = ~0,
                       QueryTriggers q = QueryTriggers::Ignore) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, maxDistance, mask, q)) return "none";
    return hit.collider->sceneObject().Name();
  }
  const Ray forward{{0, 0, 0}, {0, 0, 1}};
};

}  // namespace

TEST_F(PhysicsQueriesTest, RaycastFindsTheNearestVolumeWhateverTheCreationOrder) {
  BoxAt("Far", 6);
  BoxAt("Near", 2);
  BoxAt("Middle", 4);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(forward, hit));
  EXPECT_EQ(hit.collider->sceneObject().Name(), "Near");
  // The box centred at z = 2 has its near face at 2 - 0.5 = 1.5.
  EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
  EXPECT_NEAR(hit.point.z, 1.5f, 1e-5f);
  EXPECT_EQ(hit.normal, Vec3(0, 0, -1));
  // 1.4 stops 0.1 short of that face.
  EXPECT_EQ(FirstHit(forward, 1.4f), "none");
  EXPECT_EQ(FirstHit({{0, 0, 0}, {0, 0, -1}}), "none");
  // A zero direction cannot be normalised; it has to count as a miss.
  EXPECT_EQ(FirstHit({{0, 0, 0}, {0, 0, 0}}), "none");
}

TEST_F(PhysicsQueriesTest, TriggersAreIgnoredUnlessAsked) {
  BoxAt("Zone", 2, 0, true);
  BoxAt("Wall", 4);
  EXPECT_EQ(FirstHit(forward), "Wall");
  EXPECT_EQ(FirstHit(forward, Physics::kInfinity, ~0, QueryTriggers::Collide), "Zone");
}

TEST_F(PhysicsQueriesTest, LayerMaskSelectsByObjectLayer) {
  BoxAt("Default", 2, 0);
  BoxAt("Items", 4, 8);
  BoxAt("Board", 6, 31);
  EXPECT_EQ(FirstHit(forward, Physics::kInfinity, ~0), "Default");
  EXPECT_EQ(FirstHit(forward, Physics::kInfinity, 1 << 8), "Items");
  // Layer 31 is the sign bit, so the shift is done on an unsigned value and then cast to the int
  // the mask takes.
  EXPECT_EQ(FirstHit(forward, Physics::kInfinity, static_cast<int>(1u << 31)), "Board");
  EXPECT_EQ(FirstHit(forward, Physics::kInfinity, (1 << 8) | (1 << 0)), "Default");
  EXPECT_EQ(FirstHit(forward, Physics::kInfinity, 1 << 5), "none");
  // The layer is read at query time.
  scene().Find("Default")->SetLayer(5);
  EXPECT_EQ(FirstHit(forward, Physics::kInfinity, 1 << 5), "Default");
}

TEST_F(PhysicsQueriesTest, QueriesSeeVolumesMovedThisFrameAndSkipDisabledOnes) {
  BoxCollider& box = BoxAt("Box", 2);
  Step();
  // No step follows the move, so the next two casts fail if queries read positions cached by the
  // last step.
  box.transform().SetPosition({10, 0, 0});
  EXPECT_EQ(FirstHit(forward), "none");
  EXPECT_EQ(FirstHit({{10, 0, -5}, {0, 0, 1}}), "Box");
  box.SetEnabled(false);
  EXPECT_EQ(FirstHit({{10, 0, -5}, {0, 0, 1}}), "none");
  box.SetEnabled(true);
  // The collider itself stays enabled here; an inactive object alone must hide it.
  box.sceneObject().SetActive(false);
  EXPECT_EQ(FirstHit({{10, 0, -5}, {0, 0, 1}}), "none");
  box.sceneObject().SetActive(true);
  EXPECT_EQ(FirstHit({{10, 0, -5}, {0, 0, 1}}), "Box");
}

TEST_F(PhysicsQueriesTest, RaycastAllListsEveryHitNearestFirst) {
  BoxAt("C", 6);
  BoxAt("A", 2);
  BoxAt("Zone", 3, 0, true);
  BoxAt("B", 4);
  std::vector<RaycastHit> hits;
  ASSERT_EQ(Physics::RaycastAll(forward, hits), 3);
  EXPECT_EQ(hits[0].collider->sceneObject().Name(), "A");
  EXPECT_EQ(hits[1].collider->sceneObject().Name(), "B");
  EXPECT_EQ(hits[2].collider->sceneObject().Name(), "C");
  // Near faces are at 1.5, 2.5 (Zone), 3.5 and 5.5, so a limit of 5 drops C while Zone joins. The
  // earlier results in the vector are replaced.
  EXPECT_EQ(Physics::RaycastAll(forward, hits, 5, ~0, QueryTriggers::Collide), 3);
  EXPECT_EQ(hits[1].collider->sceneObject().Name(), "Zone");
}

TEST_F(PhysicsQueriesTest, OverlapSphereUsesTheExactShapesNotTheirBounds) {
  SceneObject& turned = At("Turned", {0, 0, 0});
  // Turned by 45 degrees, the box has a face 1 unit from its centre along the diagonal. The point
  // (1, 0, 1) is 1.414 out, a gap of 0.414 that a radius of 0.2 cannot bridge.
  turned.transform().SetEulerAngles({0, 45, 0});
  turned.AddComponent<BoxCollider>().SetSize({2, 2, 2});  // corners at 1.414 along x and z
  At("Ball", {3, 0, 0}).AddComponent<SphereCollider>();
  SceneObject& zone = At("Zone", {0, 0, 3});
  zone.SetLayer(3);
  auto& trigger = zone.AddComponent<CapsuleCollider>();
  trigger.isTrigger = true;

  std::vector<Collider*> out;
  // Inside the box's bounds corner (1, 0, 1) but outside the box itself.
  EXPECT_EQ(Physics::OverlapSphere({1.0f, 0, 1.0f}, 0.2f, out), 0);
  // The sphere reaches in to x = 1.4, just past the corner at 1.414.
  ASSERT_EQ(Physics::OverlapSphere({1.6f, 0, 0}, 0.2f, out), 1);
  EXPECT_EQ(out[0], turned.GetComponent<Collider>());

  // All three centres are 2.12 from the query point, so distance gives no order among them.
  ASSERT_EQ(Physics::OverlapSphere({1.5f, 0, 1.5f}, 3, out, ~0, QueryTriggers::Collide), 3);
  EXPECT_EQ(out[0]->sceneObject().Name(), "Turned");  // creation order
  EXPECT_EQ(out[1]->sceneObject().Name(), "Ball");
  EXPECT_EQ(out[2]->sceneObject().Name(), "Zone");
  EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 1.5f}, 3, out), 2);
  EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 1.5f}, 3, out, 1 << 3, QueryTriggers::Collide), 1);
}

TEST_F(PhysicsQueriesTest, QueriesWithoutAnyVolumeFindNothing) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(forward, hit));
  // Starts with a stale entry to show that a query without results still clears the vector.
  std::vector<Collider*> out{nullptr};
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, out), 0);
  EXPECT_TRUE(out.empty());
}

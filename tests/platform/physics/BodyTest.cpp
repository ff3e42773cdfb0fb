/*
 * Drives bodies through fixed physics steps and checks where their objects end up. Each test
 * places objects, adds a Body, sets its fields, steps the simulation and reads the results back,
 * mostly from the transform. The expected numbers rest on a step of 0.02 seconds, so 50 steps make
 * one second and a velocity reads directly as the distance moved. The last test goes on to
 * colliders, which must follow a body on a parent object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;
using physics_test::PhysicsTest;

namespace {

class BodyTest : public PhysicsTest {};

void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace

TEST_F(BodyTest, VelocityMovesTheObjectEachPhysicsStepRespectingFrozenAxes) {
  // moved is the offset after one second, not the final position. Starting from (5, 5, 5) tells an
  // axis that holds its place from one reset to zero: with x frozen the object must end at (5, 7,
  // 8).
  struct Case {
    const char* name;
    BodyConstraints constraints;
    Vec3 moved;
  };
  const Case cases[] = {
      {"free", BodyConstraints::None, {1, 2, 3}},
      {"freeze x", BodyConstraints::FreezePositionX, {0, 2, 3}},
      {"freeze y", BodyConstraints::FreezePositionY, {1, 0, 3}},
      {"freeze z", BodyConstraints::FreezePositionZ, {1, 2, 0}},
      {"freeze x and z", BodyConstraints::FreezePositionX | BodyConstraints::FreezePositionZ, {0, 2, 0}},
      {"freeze rotation only", BodyConstraints::FreezeRotation, {1, 2, 3}},
      {"freeze all", BodyConstraints::FreezeAll, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = At(c.name, {5, 5, 5});
    auto& body = o.AddComponent<Body>();
    // useGravity is left alone, so the free case also shows that a new body does not fall: y gains
    // exactly its 2 units.
    body.velocity = {1, 2, 3};
    body.constraints = c.constraints;
    Step(50);  // one second
    ExpectNear(o.transform().Position(), Vec3(5) + c.moved);
  }
}

TEST_F(BodyTest, KinematicAndDisabledBodiesAreNotIntegrated) {
  SceneObject& kinematic = At("Kinematic", {0, 0, 0});
  auto& k = kinematic.AddComponent<Body>();
  k.isKinematic = true;
  k.velocity = {1, 0, 0};
  // Gravity and velocity are both set, and either one would move a body that was being integrated.
  k.useGravity = true;
  SceneObject& disabled = At("Disabled", {0, 0, 0});
  auto& d = disabled.AddComponent<Body>();
  d.velocity = {1, 0, 0};
  d.SetEnabled(false);
  Step(10);
  EXPECT_EQ(kinematic.transform().Position(), Vec3(0, 0, 0));
  EXPECT_EQ(disabled.transform().Position(), Vec3(0, 0, 0));

  // Gravity goes off before stepping again, so y must stay 0. That also shows no fall speed built
  // up while the body was kinematic. Ten steps of 0.02 at speed 1 give 0.2.
  k.isKinematic = false;
  k.useGravity = false;
  d.SetEnabled(true);
  Step(10);
  ExpectNear(kinematic.transform().Position(), {0.2f, 0, 0});
  ExpectNear(disabled.transform().Position(), {0.2f, 0, 0});
}

TEST_F(BodyTest, GravityAppliesOnlyWhenAskedAndFrozenAxesDropTheirVelocity) {
  Physics::SetGravity({0, -10, 0});
  SceneObject& falling = At("Falling", {0, 0, 0});
  auto& body = falling.AddComponent<Body>();
  body.useGravity = true;
  SceneObject& held = At("Held", {0, 0, 0});
  auto& pinned = held.AddComponent<Body>();
  pinned.useGravity = true;
  pinned.constraints = BodyConstraints::FreezePositionY;
  Step(50);
  EXPECT_NEAR(body.velocity.y, -10, 1e-3f);
  // Semi-implicit Euler: 0.02 * 0.02 * 10 * (1 + 2 + ... + 50)
  EXPECT_NEAR(falling.transform().Position().y, -5.1f, 1e-3f);
  EXPECT_EQ(held.transform().Position(), Vec3(0, 0, 0));
  // The frozen axis loses its velocity as well as its motion. If it only held the position, this
  // would read -10 like the falling body.
  EXPECT_EQ(pinned.velocity.y, 0);
}

TEST_F(BodyTest, AngularVelocityTurnsTheObjectUnlessFrozen) {
  SceneObject& spinner = At("Spinner", {0, 0, 0});
  auto& body = spinner.AddComponent<Body>();
  body.angularVelocity = {0, static_cast<float>(M_PI) / 2, 0};  // a quarter turn per second about y
  Step(50);
  ExpectNear(spinner.transform().Forward(), {1, 0, 0});
  // The angular velocity is still set, so only the constraint holds the object. Another free
  // second would turn forward from (1, 0, 0) to (0, 0, -1).
  body.constraints = BodyConstraints::FreezeRotationY;
  Step(50);
  ExpectNear(spinner.transform().Forward(), {1, 0, 0});
}

TEST_F(BodyTest, ABodyCarriesTheCollidersOfItsChildren) {
  SceneObject& root = At("Root", {0, 0, 0});
  root.AddComponent<Body>().velocity = {0, 0, 5};
  SceneObject& child = root.CreateChild("Child");
  child.transform().SetLocalPosition({0, 1, 0});
  auto& sphere = child.AddComponent<SphereCollider>();
  // The link to the parent's body must exist as soon as the collider is added, before any step has
  // run.
  EXPECT_EQ(sphere.AttachedBody(), root.GetComponent<Body>());
  Step(50);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 1, -10}, {0, 0, 1}}, hit));
  // The child rides along to z = 5, and the sphere's near side lies its default radius of 0.5
  // before that.
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  ExpectNear(sphere.Bounds().center, {0, 1, 5});
}

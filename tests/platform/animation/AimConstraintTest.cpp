/*
 * Places a target around a gun that carries an aim constraint, steps a frame and compares the
 * gun's forward direction with the expected one. The constraint works in the frame's late update,
 * so a moved target shows its effect only after a Step(). The gun hangs under a rig, which lets a
 * test move the parent too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AimConstraint.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class AimConstraintTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject& rig = Create("Rig");
    gun = &rig.CreateChild("Gun");
    target = &Create("AimTarget");
    aim = &gun->AddComponent<AimConstraint>();
    aim->SetTarget(&target->transform());
  }
  void ExpectForward(const Vec3& expected) {
    Vec3 f = gun->transform().Forward();
    EXPECT_NEAR(f.x, expected.x, 1e-4f);
    EXPECT_NEAR(f.y, expected.y, 1e-4f);
    EXPECT_NEAR(f.z, expected.z, 1e-4f);
  }
  SceneObject* gun = nullptr;
  SceneObject* target = nullptr;
  AimConstraint* aim = nullptr;
};

TEST_F(AimConstraintTest, FacesTheTargetEveryLateUpdate) {
  target->transform().SetPosition({10, 0, 0});
  Step();
  ExpectForward({1, 0, 0});

  target->transform().SetPosition({0, 5, 5});
  Step();
  // The target lies equally far up and ahead, so both parts of the unit direction are the square
  // root of 0.5, about 0.707.
  const float h = std::sqrt(0.5f);
  ExpectForward({0, h, h});
  EXPECT_NEAR(gun->transform().Right().y, 0, 1e-4f) << "kept upright against world up";
}

TEST_F(AimConstraintTest, OffsetTurnsFromTheAimedDirection) {
  target->transform().SetPosition({0, 0, 10});
  aim->offset = {0, 30, 0};
  Step();
  // 30 degrees in radians. The offset about y turns the forward direction from +z towards +x, to
  // about (0.5, 0, 0.866).
  const float r = 3.14159265f / 6;
  ExpectForward({std::sin(r), 0, std::cos(r)});
}

TEST_F(AimConstraintTest, FollowsAMovingParentAndBlendsByWeight) {
  gun->Parent()->transform().SetPosition({0, 0, -10});
  target->transform().SetPosition({10, 0, -10});
  aim->weight = 0.5f;
  // From the moved gun the target lies straight along +x, 90 degrees from the rest forward. Half
  // the weight gives 45 degrees.
  Step();
  const float h = std::sqrt(0.5f);
  ExpectForward({h, 0, h});  // halfway between the rest forward and the target
}

TEST_F(AimConstraintTest, WithoutTargetOrWhenDisabledTheRestRotationHolds) {
  target->transform().SetPosition({10, 0, 0});
  Step();
  // With the target destroyed the gun goes back to its rest rotation and does not stay at the last
  // aim.
  Destroy(target);
  Step(2);
  ExpectForward({0, 0, 1});

  SceneObject& other = Create("Other");
  other.transform().SetPosition({-3, 0, 0});
  aim->SetTarget(&other.transform());
  Step();
  ExpectForward({-1, 0, 0});
  // No frame is stepped after this, so disabling has to restore the rest rotation immediately.
  aim->SetEnabled(false);
  ExpectForward({0, 0, 1});
}

}  // namespace

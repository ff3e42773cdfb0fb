#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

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

// A constraint whose inputs did not change writes last frame's rotation again without working it
// out. Before every frame the rotation it should write is worked out from Evaluate() (what a
// constraint without memory writes); after the frame the gun holds it bit for bit, through every
// kind of change, including writes that change nothing.
TEST_F(AimConstraintTest, AnUnchangedAimIsTheAimWorkedOutAfresh) {
  SceneObject& base = Create("Base");
  SceneObject& arm = base.CreateChild("Arm");
  arm.transform().SetLocalEulerAngles({0, 20, 5});
  SceneObject& rifle = arm.CreateChild("Rifle");
  rifle.transform().SetLocalPosition({0.3f, 1, 0});
  SceneObject& holder = Create("Holder");
  SceneObject* aimed = &holder.CreateChild("Target");
  aimed->transform().SetLocalPosition({4, 1, 9});
  AimConstraint& constraint = rifle.AddComponent<AimConstraint>();
  constraint.SetTarget(&aimed->transform());
  // A second constraint above the first, which rewrites the arm every frame.
  AimConstraint& armAim = arm.AddComponent<AimConstraint>();
  armAim.SetTarget(&holder.transform());
  armAim.weight = 0.3f;

  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      {"the target's parent moves", [&] { holder.transform().SetPosition({1, 0, 2}); }},
      {"the target moves", [&] { aimed->transform().SetLocalPosition({-2, 3, 7}); }},
      {"the target written where it is", [&] { aimed->transform().SetLocalPosition(aimed->transform().LocalPosition()); }},
      {"the base turns", [&] { base.transform().SetLocalEulerAngles({0, -35, 0}); }},
      {"the base written as it is", [&] { base.transform().SetLocalRotation(base.transform().LocalRotation()); }},
      {"the gun moves", [&] { rifle.transform().SetLocalPosition({0, 2, 1}); }},
      {"the weight", [&] { constraint.weight = 0.4f; }},
      {"the offset", [&] { constraint.offset = {10, 20, 0}; }},
      {"world up", [&] { constraint.worldUp = {0.2f, 1, 0}; }},
      {"another target", [&] { constraint.SetTarget(&holder.transform()); }},
      {"the target under the gun", [&] {
         aimed->SetParent(&rifle, false);
         constraint.SetTarget(&aimed->transform());
       }},
      {"re-enabled with a new rest", [&] {
         constraint.SetEnabled(false);
         rifle.transform().SetLocalEulerAngles({0, 90, 0});
         constraint.SetEnabled(true);
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    for (int frame = 0; frame < 3; ++frame) {
      const Quat expected = glm::normalize(glm::inverse(arm.transform().Rotation()) * constraint.Evaluate());
      Step();
      const Quat got = rifle.transform().LocalRotation();
      EXPECT_TRUE(got.w == expected.w && got.x == expected.x && got.y == expected.y && got.z == expected.z)
          << what << ", frame " << frame;
    }
  }
  EXPECT_GT(std::abs(rifle.transform().LocalRotation().y), 0.1f) << "the changes did turn the gun";
}

// A parent written again with the same rotation leaves the constraint matching on local values,
// its own transform out of date; a real turn of that parent afterwards does not bump its version
// (the parent was out of date already), and is still seen. Checked against a twin rig made fresh
// in the final pose.
TEST_F(AimConstraintTest, AParentTurnedWhileTheAimIsOutOfDateIsSeen) {
  const auto rig = [this](const char* name, Vec3 armEuler) {
    SceneObject& base = Create(name);
    SceneObject& arm = base.CreateChild("Arm");
    arm.transform().SetLocalEulerAngles(armEuler);
    SceneObject& gun = arm.CreateChild("Gun");
    gun.transform().SetLocalPosition({0.5f, 1, 0});
    AimConstraint& c = gun.AddComponent<AimConstraint>();
    c.SetTarget(&target->transform());
    return &c;
  };
  target->transform().SetPosition({3, 2, 8});
  AimConstraint* constraint = rig("Rig2", {0, 10, 0});
  Transform& arm = *constraint->transform().Parent();
  Step();
  arm.SetLocalRotation(arm.LocalRotation());
  Step();
  arm.SetLocalEulerAngles({0, 40, 0});
  AimConstraint* twin = rig("Twin", {0, 40, 0});
  Step();
  const Quat a = constraint->transform().LocalRotation(), b = twin->transform().LocalRotation();
  EXPECT_TRUE(a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z);
  EXPECT_GT(std::abs(a.y), 0.05f);
}

}  // namespace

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
  const float h = std::sqrt(0.5f);
  ExpectForward({0, h, h});
  EXPECT_NEAR(gun->transform().Right().y, 0, 1e-4f) << "kept upright against world up";
}

TEST_F(AimConstraintTest, OffsetTurnsFromTheAimedDirection) {
  target->transform().SetPosition({0, 0, 10});
  aim->offset = {0, 30, 0};
  Step();
  const float r = 3.14159265f / 6;
  ExpectForward({std::sin(r), 0, std::cos(r)});
}

TEST_F(AimConstraintTest, FollowsAMovingParentAndBlendsByWeight) {
  gun->Parent()->transform().SetPosition({0, 0, -10});
  target->transform().SetPosition({10, 0, -10});
  aim->weight = 0.5f;
  Step();
  const float h = std::sqrt(0.5f);
  ExpectForward({h, 0, h});  // halfway between the rest forward and the target
}

TEST_F(AimConstraintTest, WithoutTargetOrWhenDisabledTheRestRotationHolds) {
  target->transform().SetPosition({10, 0, 0});
  Step();
  Destroy(target);
  Step(2);
  ExpectForward({0, 0, 1});

  SceneObject& other = Create("Other");
  other.transform().SetPosition({-3, 0, 0});
  aim->SetTarget(&other.transform());
  Step();
  ExpectForward({-1, 0, 0});
  aim->SetEnabled(false);
  ExpectForward({0, 0, 1});
}

// A constraint whose inputs did not move writes last frame's rotation again without working it
// out. Two identical rigs get the same changes; the second one's gun is nudged (its position
// written with the same value) before every frame, so it always works the rotation out afresh:
// after every change, in every frame, both guns hold the same rotation bit for bit.
struct Rig {
  SceneObject* base = nullptr;
  SceneObject* gun = nullptr;
  SceneObject* target = nullptr;
  SceneObject* holder = nullptr;  // the target's parent
  AimConstraint* aim = nullptr;
};

TEST_F(AimConstraintTest, AnUnchangedAimIsTheAimWorkedOutAfresh) {
  const auto make = [this](const char* name) {
    Rig r;
    r.base = &Create(name);
    SceneObject& arm = r.base->CreateChild("Arm");
    arm.transform().SetLocalEulerAngles({0, 20, 5});
    r.gun = &arm.CreateChild("Gun");
    r.gun->transform().SetLocalPosition({0.3f, 1, 0});
    r.holder = &Create("Holder");
    r.target = &r.holder->CreateChild("Target");
    r.target->transform().SetLocalPosition({4, 1, 9});
    r.aim = &r.gun->AddComponent<AimConstraint>();
    r.aim->SetTarget(&r.target->transform());
    return r;
  };
  Rig cached = make("Cached"), fresh = make("Fresh");
  using Change = void (*)(Rig&);
  const std::pair<const char*, Change> changes[] = {
      {"nothing", [](Rig&) {}},
      {"the target's parent moves", [](Rig& r) { r.holder->transform().SetPosition({1, 0, 2}); }},
      {"the target moves", [](Rig& r) { r.target->transform().SetLocalPosition({-2, 3, 7}); }},
      {"the gun's grandparent turns", [](Rig& r) { r.base->transform().SetLocalEulerAngles({0, -35, 0}); }},
      {"the gun moves", [](Rig& r) { r.gun->transform().SetLocalPosition({0, 2, 1}); }},
      {"the weight", [](Rig& r) { r.aim->weight = 0.4f; }},
      {"the offset", [](Rig& r) { r.aim->offset = {10, 20, 0}; }},
      {"world up", [](Rig& r) { r.aim->worldUp = {0.2f, 1, 0}; }},
      {"another target", [](Rig& r) { r.aim->SetTarget(&r.holder->transform()); }},
      {"the target under the gun", [](Rig& r) {
         r.target->SetParent(r.gun, false);
         r.aim->SetTarget(&r.target->transform());
       }},
      {"the target destroyed", [](Rig& r) { Destroy(r.target); }},
      {"re-enabled with a new rest", [](Rig& r) {
         r.aim->SetEnabled(false);
         r.gun->transform().SetLocalEulerAngles({0, 90, 0});
         r.aim->SetTarget(&r.holder->transform());
         r.aim->SetEnabled(true);
       }},
  };
  for (const auto& [what, change] : changes) {
    change(cached);
    change(fresh);
    for (int frame = 0; frame < 3; ++frame) {
      fresh.gun->transform().SetLocalPosition(fresh.gun->transform().LocalPosition());
      Step();
      const Quat a = cached.gun->transform().LocalRotation(), b = fresh.gun->transform().LocalRotation();
      EXPECT_TRUE(a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z) << what << ", frame " << frame;
    }
  }
  // The changes did turn the gun (the comparison above is not between two guns left alone).
  EXPECT_GT(std::abs(cached.gun->transform().LocalRotation().y), 0.1f);
}

}  // namespace

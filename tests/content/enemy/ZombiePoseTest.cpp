#include "content/enemy/ZombiePose.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/enemy/EnemyTemplates.h"
#include "framework/app/SingletonBootstrap.h"
#include "game/core/SaveMaster.h"
#include "platform/animation/Animator.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/render/MeshRenderer.h"
#include "testkit/EngineTest.h"

namespace {

class ZombiePoseTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    framework::app::SingletonBootstrap::BeforeFirstScene();
    game::core::SaveMaster::LoadAll();
    content::enemy::RegisterEnemyTemplates();
  }
};

// Degrees in (-180, 180].
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

TEST_F(ZombiePoseTest, TheModelTakesThePoseOfEveryStateItComesTo) {
  platform::SceneObject* zombie = platform::ObjectTemplates::Instantiate(std::string(content::enemy::kNormalZombieTemplate));
  ASSERT_NE(zombie, nullptr);
  platform::SceneObject* model = zombie->Find("Model");
  ASSERT_NE(model, nullptr);
  platform::Animator* animator = model->GetComponent<platform::Animator>();
  ASSERT_NE(animator, nullptr);
  Step();

  struct Row {
    const char* state;
    float normalizedTime;  // played at, one frame before the pose is read
    float pitch, roll;     // degrees
  };
  const float frame = 1.0f / 60.0f;  // the walk clip lasts a second
  const float sway = 6 * std::sin((0.25f + frame) * 2 * 3.14159265f);
  // Back and forth between poses of other pitches: each takes its own pitch again.
  const Row rows[] = {
      {"Walk", 0.25f, 8, sway}, {"Idle", 0, 0, 0},      {"Walk", 0.75f, 8, -sway},
      {"Die", 1, -85, 0},       {"Walk", 0.25f, 8, sway}, {"Stand", 0, 8, 0},
  };
  for (const Row& r : rows) {
    animator->Play(r.state, r.normalizedTime);
    Step();
    const platform::Vec3 euler = platform::math::ToEuler(model->transform().LocalRotation());
    EXPECT_NEAR(Signed(euler.x), r.pitch, 0.05f) << r.state << " at " << r.normalizedTime;
    EXPECT_NEAR(Signed(euler.y), 0, 0.05f) << r.state;
    EXPECT_NEAR(Signed(euler.z), r.roll, 0.05f) << r.state << " at " << r.normalizedTime;
  }
}

TEST_F(ZombiePoseTest, ThePartsDissolveWithTheBodyThroughEveryChangeAndAfterAReEnable) {
  platform::SceneObject* zombie = platform::ObjectTemplates::Instantiate(std::string(content::enemy::kNormalZombieTemplate));
  ASSERT_NE(zombie, nullptr);
  platform::SceneObject* model = zombie->Find("Model");
  ASSERT_NE(model, nullptr);
  platform::MeshRenderer* body = model->Find("Body")->GetComponent<platform::MeshRenderer>();
  std::vector<platform::MeshRenderer*> parts;
  for (const char* name : {"Head", "LeftArm", "RightArm"}) parts.push_back(model->Find(name)->GetComponent<platform::MeshRenderer>());
  Step();
  auto expectParts = [&](float cutOff, const char* when) {
    for (platform::MeshRenderer* part : parts) EXPECT_EQ(part->GetMaterial().GetFloat("_CutOff"), cutOff) << when;
  };
  // A value, the same value again, another one: each frame the parts hold the body's.
  for (float cutOff : {0.5f, 0.5f, -1.25f, 2.0f}) {
    body->GetMaterial().SetFloat("_CutOff", cutOff);
    Step();
    expectParts(cutOff, "after a step");
  }
  // A part changed while the zombie is off takes the body's dissolve again once it is back.
  zombie->SetActive(false);
  Step();
  parts[1]->GetMaterial().SetFloat("_CutOff", -2);
  zombie->SetActive(true);
  Step();
  expectParts(2.0f, "after the re-enable");
}

}  // namespace

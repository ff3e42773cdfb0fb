#include "content/enemy/ZombiePose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "content/enemy/EnemyTemplates.h"
#include "framework/app/SingletonBootstrap.h"
#include "game/core/SaveMaster.h"
#include "platform/animation/Animator.h"
#include "platform/base/StableMath.h"
#include "platform/core/MathTypes.h"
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
  // The pose is read one frame after Play, so a start at 0.25 is seen at 0.25 + 1/60 = 0.267,
  // which is 96 degrees into the sine: 5.97 of the full 6. A start at 0.75 is seen at 276 degrees,
  // hence -sway in its row.
  const float sway = 6 * std::sin((0.25f + frame) * 2 * 3.14159265f);
  // Back and forth between poses of other pitches: each takes its own pitch again.
  const Row rows[] = {
      {"Walk", 0.25f, 8, sway}, {"Idle", 0, 0, 0},      {"Walk", 0.75f, 8, -sway},
      {"Die", 1, -85, 0},       {"Walk", 0.25f, 8, sway}, {"Stand", 0, 8, 0},
  };
  for (const Row& r : rows) {
    animator->Play(r.state, r.normalizedTime);
    Step();
    // A negative angle may come back as its positive turn, so Signed maps 275 to -85 before the
    // comparison.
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

// The same bits, where any NaN is as good as another: which NaN a sum of two gives depends on
// the order of its operands, which the compiler may swap.
bool SameBits(const platform::Quat& a, const platform::Quat& b) {
  for (int i = 0; i < 4; ++i)
    if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i]) && !(std::isnan(a[i]) && std::isnan(b[i])))
      return false;
  return true;
}

// The pose's short product gives the bits of the whole one for the pitches of every pose and
// for the edges where its zeros decide signs: zero, negative zero, tiny and subnormal angles,
// half and whole turns, huge angles, infinities and NaN, and a spread of every float's bits.
TEST(ZombiePosePitchTimesRoll, GivesTheBitsOfTheWholeProduct) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float pitches[] = {8, 0, -0.0f, 38, -85, -4, 180, -180, 360, 1e-30f, -1e-40f, 3e38f, inf, nan};
  std::vector<float> rolls = {0, -0.0f, 1e-30f, -1e-30f, 1e-45f, -1e-45f, 6, -6, 90, 180, -180, 360, 720, 1e30f, -3e38f, inf, -inf, nan};
  for (int i = -30000; i <= 30000; ++i) rolls.push_back(static_cast<float>(i) * 0.0002f);  // the walk's sway, -6 to 6
  for (uint32_t bits = 0; bits < 0xffffffffu - 65521u; bits += 65521u) rolls.push_back(std::bit_cast<float>(bits));
  int wrong = 0;
  for (float pitch : pitches) {
    const platform::Quat rotation = platform::math::YawPitch(pitch, 0);
    const bool aboutX = content::enemy::ZombiePose::AboutXAlone(rotation);
    for (float roll : rolls) {
      const platform::Quat whole = rotation * platform::math::Roll(roll);
      if (!SameBits(content::enemy::ZombiePose::PitchTimesRoll(rotation, aboutX, roll), whole) && ++wrong <= 5)
        ADD_FAILURE() << "pitch " << pitch << ", roll " << roll;
      // Whether or not the pitch is about x alone, the whole product is the answer.
      if (!SameBits(content::enemy::ZombiePose::PitchTimesRoll(rotation, false, roll), whole) && ++wrong <= 5)
        ADD_FAILURE() << "pitch " << pitch << ", roll " << roll << " (the whole product)";
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(content::enemy::ZombiePose::AboutXAlone(platform::math::YawPitch(8, 0)));
  EXPECT_FALSE(content::enemy::ZombiePose::AboutXAlone(platform::math::YawPitch(8, 30)));
  EXPECT_FALSE(content::enemy::ZombiePose::AboutXAlone(platform::math::YawPitch(nan, 0)));
}

// Through a walk cycle and the other poses, the model's rotation has the bits that
// SetLocalEulerAngles({pitch, 0, roll}) writes for the pose's angles.
TEST_F(ZombiePoseTest, TheModelsRotationHasTheBitsOfItsEulerAngles) {
  platform::SceneObject* zombie = platform::ObjectTemplates::Instantiate(std::string(content::enemy::kNormalZombieTemplate));
  ASSERT_NE(zombie, nullptr);
  platform::SceneObject* model = zombie->Find("Model");
  platform::Animator* animator = model->GetComponent<platform::Animator>();
  ASSERT_NE(animator, nullptr);
  platform::SceneObject& probe = platform::SceneObject::Create("Probe");
  constexpr float pi = 3.14159265358979f;
  int wrong = 0;
  auto expectPose = [&](float pitch, float roll, const char* state, int frame) {
    probe.transform().SetLocalEulerAngles({pitch, 0, roll});
    if (!SameBits(model->transform().LocalRotation(), probe.transform().LocalRotation()) && ++wrong <= 5)
      ADD_FAILURE() << state << ", frame " << frame << ": pitch " << pitch << ", roll " << roll;
  };
  animator->Play("Walk", 0);
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    const float t = animator->NormalizedTime();
    expectPose(8, 6 * platform::stable::Sin((t - std::floor(t)) * 2 * pi), "Walk", frame);
  }
  animator->Play("Attack", 0);
  for (int frame = 0; frame < 20; ++frame) {
    Step();
    if (animator->CurrentState()->name != "Attack") break;
    const float t = std::clamp(animator->NormalizedTime(), 0.0f, 1.0f);
    expectPose(8 + 30 * platform::stable::Sin(t * pi), 0, "Attack", frame);
  }
  animator->Play("Idle", 0);
  Step();
  expectPose(0, 0, "Idle", 0);
  EXPECT_EQ(wrong, 0);
}

}  // namespace

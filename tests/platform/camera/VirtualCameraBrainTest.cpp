/*
 * Checks how a brain picks the live virtual camera and carries its pose and field of view over to
 * the real camera, by a cut or by a blend over time. The fixture sets up two virtual cameras ten
 * units apart on x; the tests change a priority or switch, step frames and read the brain's x as
 * the progress of the blend. Frames last an eighth of a second, so the frame that starts a blend
 * is at time 0 and each later one adds 0.125 s.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/camera/VirtualCameraBrain.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class VirtualCameraBrainTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetFrameRate(8);  // 0.125 s frames: exact blend times
    SceneObject& real = Create("Main Camera");
    camera = &real.AddComponent<Camera>();
    brain = &real.AddComponent<VirtualCameraBrain>();
    // With A at x 0 and B at x 10, x divided by 10 is the share of the way from A to B. A is made
    // first, so B counts as enabled later, which decides a tie.
    a = &MakeCamera("A", {0, 0, 0}, 10, 60);
    b = &MakeCamera("B", {10, 0, 0}, 5, 40);
  }
  VirtualCamera& MakeCamera(const char* name, Vec3 position, int priority, float fov) {
    SceneObject& o = Create(name);
    o.transform().SetPosition(position);
    VirtualCamera& c = o.AddComponent<VirtualCamera>();
    c.priority = priority;
    c.fieldOfView = fov;
    return c;
  }
  float X() const { return brain->transform().Position().x; }

  Camera* camera = nullptr;
  VirtualCameraBrain* brain = nullptr;
  VirtualCamera* a = nullptr;
  VirtualCamera* b = nullptr;
};

TEST_F(VirtualCameraBrainTest, FirstLiveCameraIsTakenAtOnceAndACutSwitchesAtOnce) {
  // The duration of 1 has no effect on a cut, as the switch below is complete after a single
  // frame.
  brain->defaultBlend = {BlendStyle::Cut, 1, {}};
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(X(), 0);

  b->priority = 20;
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(camera->fieldOfView, 40);
}

TEST_F(VirtualCameraBrainTest, EaseInOutBlendOfOneSecond) {
  brain->defaultBlend = {BlendStyle::EaseInOut, 1, {}};
  Step();
  b->priority = 20;
  Step();
  ASSERT_TRUE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveBlend()->to.Get(), b);
  EXPECT_EQ(brain->ActiveBlend()->from.Get(), a);
  EXPECT_EQ(X(), 0) << "the blend starts where the camera was";

  // Two frames make t = 0.25, and 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625 of the ten units.
  Step(2);
  EXPECT_NEAR(X(), 1.5625f, 1e-4f) << "smooth start: 15.6% of the way at a quarter of the time";
  Step(2);
  EXPECT_NEAR(X(), 5, 1e-4f) << "halfway at half the time";
  EXPECT_NEAR(camera->fieldOfView, 50, 1e-4f);
  EXPECT_FLOAT_EQ(brain->ActiveBlend()->timeBlended, 0.5f);

  Step(4);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveBlend(), nullptr);
  EXPECT_EQ(X(), 10);
}

TEST_F(VirtualCameraBrainTest, PriorityChangeMidBlendBlendsOnFromTheBlendedPose) {
  brain->defaultBlend = {BlendStyle::Linear, 1, {}};
  Step();
  b->priority = 20;
  // The first of the five frames starts the blend at time 0, and the other four bring it to 0.5 s.
  Step(5);  // halfway from A to B
  ASSERT_NEAR(X(), 5, 1e-4f);

  a->priority = 30;
  Step();
  ASSERT_TRUE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveBlend()->to.Get(), a);
  // The new blend starts from a stored pose in between the two cameras, so there is no source
  // camera to name.
  EXPECT_EQ(brain->ActiveBlend()->from.Get(), nullptr);
  EXPECT_NEAR(brain->ActiveBlend()->fromPose.position.x, 5, 1e-4f);
  EXPECT_NEAR(X(), 5, 1e-4f) << "no jump";
  // Half of the new one-second blend has passed, leading from x 5 back to 0, hence 2.5.
  Step(4);
  EXPECT_NEAR(X(), 2.5f, 1e-4f);
}

TEST_F(VirtualCameraBrainTest, BlendInProgressTakesANewDurationAndTime) {
  brain->defaultBlend = {BlendStyle::Linear, 2, {}};
  Step();
  b->priority = 20;
  Step(9);  // 1 s of 2
  CameraBlend* blend = brain->ActiveBlend();
  ASSERT_NE(blend, nullptr);
  ASSERT_FLOAT_EQ(blend->timeBlended, 1);
  // Keeps the share already covered: 1 s of 2 becomes 0.25 s of 0.5. It has to come before the new
  // duration is stored, since it divides by the old one. The next frame reaches 0.375 / 0.5 =
  // 0.75, and the one after that ends the blend.
  blend->timeBlended = blend->timeBlended / blend->duration * 0.5f;
  blend->duration = 0.5f;
  Step();
  EXPECT_NEAR(X(), 7.5f, 1e-4f);
  Step();
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(X(), 10);
}

TEST_F(VirtualCameraBrainTest, TieGoesToTheLastEnabledAndDisablingHandsBack) {
  brain->defaultBlend = {BlendStyle::Cut, 0, {}};
  b->priority = 10;
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), b) << "enabled after A";
  // Switching A off and on makes it the last enabled, so the tie now falls to it.
  a->SetEnabled(false);
  a->SetEnabled(true);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  a->sceneObject().SetActive(false);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
}

TEST_F(VirtualCameraBrainTest, FollowAndLookAt) {
  brain->defaultBlend = {BlendStyle::Cut, 0, {}};
  SceneObject& player = Create("Player");
  player.transform().SetPosition({2, 0, 5});
  a->follow = &player;
  a->followOffset = {0, 3, -4};
  a->lookAt = &player;
  Step();
  // The position is the target's plus the offset: (2, 0, 5) + (0, 3, -4).
  EXPECT_EQ(brain->transform().Position(), (Vec3{2, 3, 1}));
  const Vec3 f = brain->transform().Forward();
  // From there the player lies at (0, -3, 4), a distance of 5, which gives -3/5 and 4/5.
  EXPECT_NEAR(f.y, -0.6f, 1e-4f);
  EXPECT_NEAR(f.z, 0.8f, 1e-4f);
}

TEST(BlendDefinitionTest, StylesEvaluate) {
  AnimationCurve stepUp({{0, 0, 0, 0}, {0.5f, 1, 0, 0}});
  struct Case {
    BlendStyle style;
    float t, expected;
  };
  // A cut is at its end from time 0. Linear at time 2 shows that time past the end gives 1, and
  // Custom at 0.75 reads the curve after its last key at 0.5, where it holds 1.
  const Case cases[] = {
      {BlendStyle::Cut, 0, 1},          {BlendStyle::Linear, 0.3f, 0.3f},  {BlendStyle::EaseInOut, 0.25f, 0.15625f},
      {BlendStyle::EaseIn, 0.5f, 0.625f}, {BlendStyle::EaseOut, 0.5f, 0.375f}, {BlendStyle::HardIn, 1, 1},
      {BlendStyle::HardOut, 0, 0},      {BlendStyle::Custom, 0.75f, 1},    {BlendStyle::Linear, 2, 1},
  };
  for (const Case& c : cases) {
    BlendDefinition d{c.style, 1, stepUp};
    EXPECT_NEAR(d.Evaluate(c.t), c.expected, 1e-5f) << static_cast<int>(c.style) << " at " << c.t;
  }
  BlendDefinition hardIn{BlendStyle::HardIn, 1, {}};
  BlendDefinition hardOut{BlendStyle::HardOut, 1, {}};
  EXPECT_LT(hardIn.Evaluate(0.5f), 0.5f);
  EXPECT_GT(hardOut.Evaluate(0.5f), 0.5f);
}

}  // namespace

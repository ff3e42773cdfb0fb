/*
 * Runs transform tweens frame by frame and compares positions, rotations and scales with values
 * worked out by hand. A tween takes its start values in the first Step and moves from the second
 * on, so d seconds are over after 1 + 60d steps, such as 31 for half a second. Where a value
 * midway is compared with an exact number, a linear ease makes progress equal to elapsed time. The
 * table tests restart the engine for each row, which keeps the tweens of one row out of the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/tween/Tweens.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class TransformTweensTest : public testkit::EngineTest {
protected:
  Transform& NewTransform(const char* name = "target") { return Create(name).transform(); }
  // In degrees and without negative angles: a turn of -45 reads as 315.
  static float ZAngle(const Transform& t) { return math::ToEuler(t.LocalRotation()).z; }
};

TEST_F(TransformTweensTest, JumpMovesStraightWithArcsOfTheJumpPowerAndEndsOnTheEnd) {
  struct Case {
    int jumps;
    Vec3 end;
    double time;
    Vec3 expected;
  };
  // The height is a parabola over each hop plus the share of the end's y: one hop of power 2 at a
  // quarter gives 4 * 2 * 0.25 * 0.75 = 1.5, and an end y of 1 makes the middle 2 + 0.5. Two hops
  // in one second peak at 0.25 and touch the ground at 0.5.
  const Case cases[] = {
      {1, {4, 0, 2}, 0.25, {1, 1.5f, 0.5f}}, {1, {4, 0, 2}, 0.5, {2, 2, 1}},  {1, {4, 1, 2}, 0.5, {2, 2.5f, 1}},
      {2, {4, 0, 0}, 0.25, {1, 2, 0}},       {2, {4, 0, 0}, 0.5, {2, 0, 0}},  {2, {4, 1, 2}, 1.0, {4, 1, 2}},
  };
  for (const Case& c : cases) {
    RestartEngine();
    Transform& t = NewTransform();
    tween::Jump(t, c.end, 2, c.jumps, 1).SetEase(Ease::Linear);
    Step(1 + static_cast<int>(c.time * 60));
    const Vec3 p = t.Position();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.expected[i], 1e-4f) << c.jumps << " jumps at " << c.time;
  }
}

TEST_F(TransformTweensTest, LocalTweensWorkInTheParentsSpaceAndWorldTweensInTheWorld) {
  SceneObject& parent = Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  SceneObject& child = parent.CreateChild("child");
  tween::LocalJump(child.transform(), {2, 0, 0}, 1, 1, 0.5f);
  tween::Move(parent.transform(), {10, 5, 0}, 0.5f);
  // Both parent tweens end in the same step. Move's own end has z 0, so the 3 expected below is
  // the write of this later tween.
  tween::LocalMoveZ(parent.transform(), 3, 0.5f);
  Step(31);
  EXPECT_NEAR(glm::distance(child.transform().LocalPosition(), Vec3(2, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(parent.transform().Position(), Vec3(10, 5, 3)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(child.transform().Position(), Vec3(12, 5, 3)), 0, 1e-5f);
}

TEST_F(TransformTweensTest, RotationBeyond360MakesFullTurnsWhileFastTakesTheShortestPath) {
  struct Case {
    RotateMode mode;
    Vec3 end;
    double time;
    float z;
  };
  // From 0 to 270 the long way is at 135 by half time; Fast goes the short way, -90, and is at
  // -45, read as 315.
  const Case cases[] = {
      {RotateMode::FastBeyond360, {0, 0, 360}, 0.25, 90},  {RotateMode::FastBeyond360, {0, 0, 360}, 0.5, 180},
      {RotateMode::FastBeyond360, {0, 0, 360}, 0.75, 270}, {RotateMode::FastBeyond360, {0, 0, 270}, 0.5, 135},
      {RotateMode::Fast, {0, 0, 270}, 0.5, 315},           {RotateMode::Fast, {0, 0, 90}, 0.5, 45},
  };
  for (const Case& c : cases) {
    RestartEngine();
    Transform& t = NewTransform();
    tween::LocalRotate(t, c.end, 1, c.mode).SetEase(Ease::Linear);
    Step(1 + static_cast<int>(c.time * 60));
    EXPECT_NEAR(ZAngle(t), c.z, 1e-2f) << static_cast<int>(c.mode) << " at " << c.time;
  }

  RestartEngine();
  Transform& model = NewTransform();
  Tween turn = tween::Rotate(model, {360, 360, 360}, 0.75f, RotateMode::FastBeyond360).SetEase(Ease::OutSine);
  float largest = 0;
  // The end looks the same as the start, so the largest angle on the way is what proves a turn.
  // 0.75 seconds need 46 steps; 50 leave a few to spare.
  for (int i = 0; i < 50; ++i) {
    Step();
    largest = std::max(largest, math::Angle(model.Rotation(), math::Identity()));
  }
  EXPECT_FALSE(turn.IsActive());
  EXPECT_GT(largest, 150.0f);
  EXPECT_NEAR(math::Angle(model.Rotation(), math::Identity()), 0, 0.05f);
}

TEST_F(TransformTweensTest, LocalRotateQuaternionReachesItsEndExactly) {
  Transform& t = NewTransform();
  const Quat end = math::Euler(10, 80, -30);
  tween::LocalRotateQuaternion(t, end, 0.5f);
  Step(16);
  EXPECT_GT(math::Angle(t.LocalRotation(), end), 1.0f);
  Step(15);
  EXPECT_NEAR(math::Angle(t.LocalRotation(), end), 0, 1e-3f);
}

TEST_F(TransformTweensTest, ShakeMovesWithinItsStrengthFadesOutAndEndsWhereItBegan) {
  Transform& camera = NewTransform("camera");
  const Vec3 start{1, 2, -10};
  camera.SetPosition(start);
  Tween shake = tween::ShakePosition(camera, 0.5f, 0.3f);
  float early = 0, late = 0;
  for (int frame = 1; frame <= 31; ++frame) {
    Step();
    const Vec3 offset = camera.Position() - start;
    // The strength bounds each axis by itself, so the length of the offset may exceed 0.3.
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(offset[i]), 0.3f + 1e-5f) << frame;
    const float size = glm::length(offset);
    if (frame <= 10) early = std::max(early, size);
    if (frame >= 24) late = std::max(late, size);
  }
  EXPECT_GT(early, 0.1f);
  EXPECT_LT(late, early);
  EXPECT_FALSE(shake.IsActive());
  // Compared without a tolerance: rounding left over from the offsets would fail here.
  EXPECT_EQ(camera.Position(), start);
}

TEST_F(TransformTweensTest, PunchScaleSwingsAndEndsAtTheStartScale) {
  Transform& t = NewTransform();
  t.SetLocalScale(Vec3(2));
  tween::PunchScale(t, Vec3(0.5f), 0.5f);
  float largest = 2;
  for (int i = 0; i < 31; ++i) {
    Step();
    largest = std::max(largest, t.LocalScale().x);
  }
  EXPECT_GT(largest, 2.3f);
  EXPECT_EQ(t.LocalScale(), Vec3(2));
}

TEST_F(TransformTweensTest, OneAxisTweensLeaveTheOtherAxesToOtherTweens) {
  Transform& t = NewTransform();
  tween::MoveX(t, 4, 0.5f).SetEase(Ease::Linear);
  tween::MoveY(t, 2, 1).SetEase(Ease::Linear);
  tween::Scale(t, 3, 0.5f);
  Step(31);
  EXPECT_NEAR(t.Position().x, 4, 1e-5f);
  // After 30 of its 60 moving frames MoveY is halfway to 2, undisturbed by MoveX, which ends in
  // this step.
  EXPECT_NEAR(t.Position().y, 1, 1e-5f);
  EXPECT_EQ(t.LocalScale(), Vec3(3));
}

}  // namespace

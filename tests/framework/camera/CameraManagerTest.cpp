/*
 * Checks the camera manager: transitions between managed virtual cameras, lookups of those cameras
 * and shakes of the real camera. The fixture puts camera, brain and manager on one object, and
 * each managed camera becomes known to the manager by being created. A transition makes its target
 * current at once, blends over time and then calls back, unless another transition takes its
 * place. Shakes run beside this: the manager combines the live ones into the camera's view matrix
 * and gives that matrix up once the last has ended.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "framework/camera/CameraManager.h"
#include "testkit/EngineTest.h"

using namespace framework::camera;
using platform::Vec3;

namespace {

class CameraManagerTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& rig = Create("Main Camera");
    rig.SetTag("MainCamera");
    rig.AddComponent<platform::Camera>();
    rig.AddComponent<platform::VirtualCameraBrain>();
    // The manager goes on after the camera and the brain, so both are present when it is created.
    // The scene object owns it; the fixture holds a plain pointer.
    manager = &rig.AddComponent<CameraManager>();
  }
  // Makes an object with a virtual camera and its managed wrapper, in that order. Nothing else
  // registers it, yet the manager can find it by name afterwards.
  ManagedCamera& Managed(const char* name, Vec3 position) {
    auto& o = Create(name);
    o.transform().SetPosition(position);
    o.AddComponent<platform::VirtualCamera>();
    return o.AddComponent<ManagedVirtualCamera>();
  }
  CameraManager* manager = nullptr;
};

}  // namespace

TEST_F(CameraManagerTest, TheManagerIsTheSingletonOnTheCameraObject) {
  EXPECT_EQ(CameraManager::Instance(), manager);
  EXPECT_NE(manager->Camera(), nullptr);
  EXPECT_EQ(manager->Camera(), platform::Camera::Main());
}

TEST_F(CameraManagerTest, FirstTransitionCompletesAtOnceAndTheCurrentCameraIsIgnored) {
  ManagedCamera& a = Managed("A", {0, 5, 0});
  int calls = 0;
  manager->Transition(&a, 1.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 1);  // no camera to blend from: done inside the call
  EXPECT_EQ(manager->CurrentManagedCamera(), &a);
  EXPECT_TRUE(a.sceneObject().ActiveSelf());
  EXPECT_EQ(a.WrappedCamera()->priority, 1);
  // A request for the camera that is already current is dropped together with its callback, so a
  // caller must not wait for one.
  manager->Transition(&a, 1.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST_F(CameraManagerTest, ATimedTransitionCallsBackAfterItsDurationAndAnInterruptedOneNever) {
  ManagedCamera& a = Managed("A", {0, 5, 0});
  ManagedCamera& b = Managed("B", {5, 5, 0});
  ManagedCamera& c = Managed("C", {9, 5, 0});
  manager->Transition(&a, 0.1f);
  int bDone = 0, cDone = 0;
  manager->Transition(&b, 1.0f, [&] { ++bDone; });
  // The camera being left goes inactive and drops to priority -1 as soon as the blend starts, not
  // when it ends.
  EXPECT_FALSE(a.sceneObject().ActiveSelf());
  EXPECT_EQ(a.WrappedCamera()->priority, -1);
  StepSeconds(0.5);
  // C takes over halfway through B's 1 s blend. C's own 0.5 s starts here, so it is still open
  // after 0.4 s and done after 0.6 s.
  manager->Transition(&c, 0.5f, [&] { ++cDone; });
  StepSeconds(0.4);
  EXPECT_EQ(cDone, 0);
  StepSeconds(0.2);
  EXPECT_EQ(cDone, 1);
  // By now more than 2 s have passed since B was requested, so its callback is dropped for good
  // and not merely late.
  StepSeconds(1);
  EXPECT_EQ(bDone, 0);
  EXPECT_FALSE(b.sceneObject().ActiveSelf());  // the interrupted target was made current, then left
}

TEST_F(CameraManagerTest, UpdatingTheDurationKeepsTheFractionBlended) {
  ManagedCamera& a = Managed("A", {0, 5, 0});
  ManagedCamera& b = Managed("B", {5, 5, 0});
  manager->Transition(&a, 0.1f);
  Step(2);
  manager->Transition(&b, 2.0f);
  StepSeconds(1.0);
  // The duration is changed in place on this blend, so the pointer taken here also shows the
  // values after each update.
  platform::CameraBlend* blend = manager->Brain()->ActiveBlend();
  ASSERT_NE(blend, nullptr);
  const float blended = blend->timeBlended;
  ASSERT_NEAR(blended, 1.0f, 0.05f);
  manager->UpdateCurrentTransitionDuration(0.5f, UpdateDurationTypes::Longer);  // 0.5 < remaining: ignored
  EXPECT_FLOAT_EQ(blend->duration, 2.0f);
  // About 1 s remains, so 0.5 s counts as shorter and is accepted. Half of the blend was done, and
  // half of 0.5 puts timeBlended at 0.25, which keeps the picture from jumping.
  manager->UpdateCurrentTransitionDuration(0.5f, UpdateDurationTypes::Shorter);
  EXPECT_FLOAT_EQ(blend->duration, 0.5f);
  EXPECT_NEAR(blend->timeBlended, blended / 2.0f * 0.5f, 1e-5f);
}

TEST_F(CameraManagerTest, TransitionBySpeedTakesDistanceOverSpeedCappedByTheMaximum) {
  ManagedCamera& far = Managed("Far", {10, 0, 0});
  // The manager sits at the origin, 10 units away, so speed 5 gives 10 / 5 = 2 s. Infinity means
  // no cap, while a maximum of 1 cuts the result to 1 s.
  EXPECT_FLOAT_EQ(manager->DurationFromSpeed(&far, 5, std::numeric_limits<float>::infinity()), 2.0f);
  EXPECT_FLOAT_EQ(manager->DurationFromSpeed(&far, 5, 1), 1.0f);
}

// Every speed form of a managed camera: 10 units at speed 5 blend in 2 s unless capped, in the
// form's style (ease in-out unless given).
TEST_F(CameraManagerTest, AManagedCameraSwitchesToItselfByEverySpeedForm) {
  // A straight line from 0 to 1. Two of the forms capture it by reference, so it has to live as
  // long as the table.
  platform::AnimationCurve curve;
  curve.AddKey(0, 0);
  curve.AddKey(1, 1);
  struct Form {
    const char* name;
    std::function<void(ManagedCamera&, std::function<void()>)> start;
    float duration;
    platform::BlendStyle style;
  };
  const Form forms[] = {
      {"speed", [](ManagedCamera& c, auto done) { c.TransitionBySpeed(5, done); }, 2, platform::BlendStyle::EaseInOut},
      {"speed, style", [](ManagedCamera& c, auto done) { c.TransitionBySpeed(5, platform::BlendStyle::Linear, done); }, 2,
       platform::BlendStyle::Linear},
      {"speed, curve", [&curve](ManagedCamera& c, auto done) { c.TransitionBySpeed(5, curve, done); }, 2,
       platform::BlendStyle::Custom},
      {"speed, max", [](ManagedCamera& c, auto done) { c.TransitionBySpeed(5, 1.0f, done); }, 1,
       platform::BlendStyle::EaseInOut},
      {"speed, max, style", [](ManagedCamera& c, auto done) { c.TransitionBySpeed(5, 1.0f, platform::BlendStyle::EaseIn, done); },
       1, platform::BlendStyle::EaseIn},
      {"speed, max, curve", [&curve](ManagedCamera& c, auto done) { c.TransitionBySpeed(5, 1.0f, curve, done); }, 1,
       platform::BlendStyle::Custom},
  };
  ManagedCamera& home = Managed("Home", {0, 0, 0});
  ManagedCamera& far = Managed("Far", {10, 0, 0});
  manager->Transition(&home, 0.1f);  // the manager's own position stays at the origin
  for (const Form& form : forms) {
    int done = 0;
    form.start(far, [&] { ++done; });
    ASSERT_EQ(manager->CurrentManagedCamera(), &far) << form.name;
    EXPECT_FLOAT_EQ(manager->currentTransition->Duration(), form.duration) << form.name;
    EXPECT_EQ(manager->currentTransition->Style(), form.style) << form.name;
    StepSeconds(form.duration + 0.1f);
    EXPECT_EQ(done, 1) << form.name;
    // Going home between forms is needed because a transition to the current camera is ignored:
    // without it the second form would neither blend nor call back. The 0.2 s wait lets the 0.1 s
    // blend finish.
    manager->Transition(&home, 0.1f);
    StepSeconds(0.2);
  }
}

TEST_F(CameraManagerTest, LookupsByNameTakeTheLastRegisteredAndBadLookupsLog) {
  Managed("Twin", {0, 0, 0});
  ManagedCamera& second = Managed("Twin", {1, 0, 0});
  EXPECT_EQ(manager->GetManagedCamera("Twin"), &second);
  EXPECT_EQ(manager->GetManagedCamera("Nobody"), nullptr);
  EXPECT_TRUE(log().Contains("Unable to find camera Nobody!"));
  // Two cameras exist, so index 7 is out of range; the result is null with a log entry, as for an
  // unknown name.
  EXPECT_EQ(manager->GetManagedCamera(7), nullptr);
  EXPECT_TRUE(log().Contains("Unable to find camera at index 7!"));
}

TEST_F(CameraManagerTest, ALoopingEaseInOutShakeRisesHoldsAndFadesWhenStopped) {
  auto shake = manager->ShakePlay(SmoothTypes::EaseInOut, NoiseTypes::Sin, {1, 0, 0}, {0, 0, 0}, 3);
  // A looping shake has no end to ease out towards, so ease in-out is reduced to ease-in when it
  // starts.
  EXPECT_EQ(shake->smooth, SmoothTypes::EaseIn);
  StepSeconds(0.5);
  // The rise follows a quarter sine over one second: halfway it is sin(45 degrees), about 0.71,
  // and from 1 s on it holds at 1.
  EXPECT_NEAR(shake->CurrentExtent({1, 0, 0}).x, std::sin(0.5f * glm::half_pi<float>()), 0.02f);
  StepSeconds(0.5);
  EXPECT_NEAR(shake->CurrentExtent({1, 0, 0}).x, 1, 1e-3f);
  StepSeconds(2);
  EXPECT_NEAR(shake->CurrentExtent({1, 0, 0}).x, 1, 1e-3f);
  EXPECT_TRUE(manager->Camera()->HasCustomWorldToCameraMatrix());
  shake->Stop(false);
  StepSeconds(0.5);
  // The fade mirrors the rise over one second, so halfway about 1 - 0.71 = 0.29 is left and the
  // shake is still listed. At 1.05 s it is gone.
  EXPECT_NEAR(shake->CurrentExtent({1, 0, 0}).x, 1 - std::sin(0.5f * glm::half_pi<float>()), 0.02f);
  EXPECT_EQ(CameraManager::Shakes().size(), 1u);
  StepSeconds(0.55);
  EXPECT_TRUE(CameraManager::Shakes().empty());
  EXPECT_FALSE(manager->Camera()->HasCustomWorldToCameraMatrix());
}

TEST_F(CameraManagerTest, AnImmediateStopEndsAtTheNextFrameAndShortShakesIgnoreStop) {
  auto looping = manager->ShakePlay(SmoothTypes::Constant, NoiseTypes::Perlin, {0.2f, 0.2f, 0}, {}, 10);
  // The last argument gives this shake a length of 0.5 s, so it does not loop, unlike the one
  // above.
  auto brief = manager->ShakePlay(SmoothTypes::EaseOut, NoiseTypes::Perlin, {0.2f, 0, 0}, {}, 10, 0.5f);
  Step();
  manager->ShakeStopAll(true);
  EXPECT_FALSE(brief->loop);
  EXPECT_FLOAT_EQ(brief->duration, 0.5f);  // one second or less: Stop does nothing
  // Just two frames, about 0.03 s, have run, so the brief shake is still within its own 0.5 s and
  // must be the one that remains.
  Step();
  ASSERT_EQ(CameraManager::Shakes().size(), 1u);
  EXPECT_EQ(CameraManager::Shakes()[0], brief);
}

TEST_F(CameraManagerTest, TwoShakesComposeLaterTimesEarlierTimesTheFlipTimesTheCameraPose) {
  manager->transform().SetPosition({1, 10, -5.5f});
  auto first = manager->ShakePlay(SmoothTypes::Constant, NoiseTypes::Sin, {0.3f, 0, 0}, {0, 0, 2}, 2);
  // The shakes turn about different axes, and such rotations do not commute, so composing them in
  // the wrong order would give another matrix.
  auto second = manager->ShakePlay(SmoothTypes::Constant, NoiseTypes::Sin, {0, 0.2f, 0}, {1, 0, 0}, 3);
  Step(3);
  platform::Mat4 flip(1.0f);
  // Negates z and leaves x and y alone. It is applied after the world-to-local step and before
  // either shake.
  flip[2][2] = -1;
  // Read in the same frame as the camera's matrix: shakes change with time, so a Step in between
  // would make the two differ.
  platform::Mat4 expected = second->ComputeMatrix() * first->ComputeMatrix() * flip * manager->transform().WorldToLocal();
  platform::Mat4 actual = manager->Camera()->WorldToCameraMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-4f);
}

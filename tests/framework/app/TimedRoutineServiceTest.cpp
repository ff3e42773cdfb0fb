/*
 * Checks a service that runs coroutines and delayed calls on behalf of static callers. The service
 * is a singleton created on first use, and its routines live and die with it: destroying it ends
 * them, and a later call makes a new one. Delays are measured in game time, so the tests read the
 * platform clock and step frames at a known rate. After the application has quit no instance can
 * be had, and calls then log a message instead of running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/app/TimedRoutineService.h"
#include "platform/core/Time.h"
#include "testkit/EngineTest.h"

namespace {

using framework::app::TimedRoutineService;

class TimedRoutineServiceTest : public testkit::EngineTest {
protected:
  // Steps until `done` or `maxFrames`; the number of frames stepped.
  int StepUntil(const bool& done, int maxFrames = 600) {
    int frames = 0;
    while (!done && frames < maxFrames) {
      Step();
      ++frames;
    }
    return frames;
  }
};

// Endless, so it ends only when something stops it. It counts once before its first wait and once
// on each later frame, and it holds a reference, so the counter must outlive the routine.
platform::Routine CountFrames(int& frames) {
  while (true) {
    ++frames;
    co_await platform::NextFrame{};
  }
}

TEST_F(TimedRoutineServiceTest, IsCreatedOnDemandOnItsOwnObjectKeptAcrossScenes) {
  auto* service = TimedRoutineService::Instance();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->sceneObject().Name(), "framework::app::TimedRoutineService");
  EXPECT_TRUE(service->sceneObject().GetScene()->IsPersistent());
  EXPECT_EQ(TimedRoutineService::Instance(), service);
}

struct DelayCase {
  float delay;
  float timeScale;
};

class TimedRoutineDelayTest : public TimedRoutineServiceTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TimedRoutineDelayTest, CallsTheActionOnTheFirstFrameAtOrPastTheDelayInGameTime) {
  const DelayCase c = GetParam();
  platform::Time::SetTimeScale(c.timeScale);
  Step(3);
  // Read after a few frames have run, so the checks measure time elapsed since the call and not
  // time since the engine started.
  const float start = platform::Time::time();
  bool called = false;
  float calledAt = -1;
  uint64_t calledOnFrame = 0;
  const uint64_t startFrame = platform::Time::FrameCount();
  TimedRoutineService::Delay(c.delay, [&] {
    called = true;
    calledAt = platform::Time::time();
    calledOnFrame = platform::Time::FrameCount();
  });
  EXPECT_FALSE(called);  // never within the call
  StepUntil(called);
  ASSERT_TRUE(called);
  // The callback may be late by at most one frame of game time. For a delay of 0.25 at scale 2 a
  // frame lasts 0.033, so the eighth frame, at about 0.267, is the first past the delay and lies
  // below the limit of 0.283.
  const float frameGameTime = static_cast<float>(c.timeScale / 60.0);
  // Matters most for the zero delay, which must still wait for a later frame.
  EXPECT_GT(calledOnFrame, startFrame);
  EXPECT_GE(calledAt - start, c.delay - 1e-4f);
  EXPECT_LT(calledAt - start, c.delay + frameGameTime + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Delays, TimedRoutineDelayTest,
                         ::testing::Values(DelayCase{0, 1}, DelayCase{0.1f, 1}, DelayCase{0.5f, 1}, DelayCase{1, 1},
                                           DelayCase{0.5f, 0.5f}, DelayCase{0.25f, 2}));

TEST_F(TimedRoutineServiceTest, DelayOneFrameCallsOnTheNextFrameAndStopAllCancels) {
  int oneFrame = 0;
  TimedRoutineService::DelayOneFrame([&] { ++oneFrame; });
  EXPECT_EQ(oneFrame, 0);
  Step();
  EXPECT_EQ(oneFrame, 1);
  Step(3);
  EXPECT_EQ(oneFrame, 1);

  int delayed = 0;
  TimedRoutineService::Delay(0.1f, [&] { ++delayed; });
  TimedRoutineService::DelayOneFrame([&] { ++delayed; });
  TimedRoutineService::Delay(0.1f, {});  // no action: nothing to call
  TimedRoutineService::StopAll();
  // Thirty frames are 0.5 s, well past the 0.1 s delay, so a callback that survived StopAll would
  // have shown up.
  Step(30);
  EXPECT_EQ(delayed, 0);
}

TEST_F(TimedRoutineServiceTest, StartRunsToTheFirstWaitAndStopEndsOneRoutine) {
  int a = 0, b = 0;
  auto handleA = TimedRoutineService::Start(CountFrames(a));
  auto handleB = TimedRoutineService::Start(CountFrames(b));
  EXPECT_EQ(a, 1);
  ASSERT_TRUE(TimedRoutineService::IsRunning(handleA));
  Step(2);
  TimedRoutineService::Stop(handleA);
  EXPECT_FALSE(TimedRoutineService::IsRunning(handleA));
  Step(2);
  // Start counts 1 at once and two frames add 2, so a stops at 3. The other routine runs through
  // all four frames and reaches 5.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  EXPECT_TRUE(TimedRoutineService::IsRunning(handleB));
}

TEST_F(TimedRoutineServiceTest, DestroyingTheServiceStopsItsRoutinesAndANewOneServesLaterCalls) {
  int frames = 0;
  TimedRoutineService::Start(CountFrames(frames));
  bool delayed = false;
  TimedRoutineService::Delay(0.05f, [&] { delayed = true; });
  auto* first = TimedRoutineService::Instance();
  platform::Destroy(&first->sceneObject());
  Step();  // destruction completes at the end of this frame
  // Taken after the frame in which the service goes away, since the routine may still count during
  // that frame.
  const int framesAtDestruction = frames;
  // Ten frames are about 0.17 s, more than the 0.05 s delay, so the pending call would have come
  // by now if it had outlived the service.
  Step(10);
  EXPECT_EQ(frames, framesAtDestruction);
  EXPECT_FALSE(delayed);

  TimedRoutineService::Delay(0, [&] { delayed = true; });
  auto* second = TimedRoutineService::Instance();
  ASSERT_NE(second, nullptr);
  Step();
  EXPECT_TRUE(delayed);
}

TEST_F(TimedRoutineServiceTest, WithoutAnInstanceStartLogsAndReturnsAnEmptyHandle) {
  // Fetched before the quit notice, because afterwards the service could no longer be created.
  auto* service = TimedRoutineService::Instance();
  engine().NotifyApplicationQuit();  // after quit, no instance is found or created again
  platform::Destroy(&service->sceneObject());
  Step();

  int frames = 0;
  auto handle = TimedRoutineService::Start(CountFrames(frames));
  EXPECT_FALSE(handle.Valid());
  // Calling CountFrames only makes the routine. Its body begins when the service starts it, so the
  // counter is still 0.
  EXPECT_EQ(frames, 0);
  EXPECT_TRUE(log().Contains("Instance do not exists"));

  // Start has already logged the same text, so without clearing it the check after Stop would pass
  // on the old message.
  log().Clear();
  TimedRoutineService::Stop(handle);
  EXPECT_TRUE(log().Contains("Instance do not exists"));
}

}  // namespace

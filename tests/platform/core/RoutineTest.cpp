/*
 * Runs coroutines on the engine's scheduler frame by frame and checks when each wait lets them go
 * on, what stops them and where their frames are kept. The Host component holds the routines under
 * test, which leave marks stamped with the frame number. A test starts one through its host, steps
 * the engine, then reads the marks with Count and FrameOf. The scheduler's running count shows
 * whether stopped, failed and finished routines are really gone. The fixture caches its host, so a
 * test that restarts the engine must drop that pointer before asking for the host again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class Host : public Component {
public:
  std::vector<std::pair<std::string, uint64_t>> marks;  // what happened, at which frame

  void Mark(std::string what) { marks.emplace_back(std::move(what), Time::FrameCount()); }

  Routine Timed(float seconds) {
    Mark("begin");
    co_await WaitSeconds{seconds};
    Mark("waited");
  }
  Routine ZeroWait() {
    Mark("begin");
    co_await WaitSeconds{0};
    Mark("after zero");
    co_await NextFrame{};
    Mark("after frame");
  }
  Routine Child() {
    Mark("child begin");
    co_await NextFrame{};
    Mark("child end");
  }
  Routine Parent() {
    Mark("parent begin");
    co_await Child();
    Mark("parent end");
  }
  // Waits before its first mark, so starting it adds no tick and each later frame adds exactly
  // one.
  Routine Forever() {
    for (;;) {
      co_await NextFrame{};
      Mark("tick");
    }
  }
  Routine Physics() {
    co_await NextPhysicsStep{};
    Mark("physics");
  }
  bool flag = false;
  Routine Until() {
    // The condition reads the field through this each time it is asked, so a test can release the
    // routine by setting flag from outside.
    co_await WaitUntil{[this] { return flag; }};
    Mark("until");
  }
  Routine Real(float s) {
    co_await WaitRealSeconds{s};
    Mark("real");
  }
  Routine Throwing() {
    Mark("thrower begin");
    // The wait puts the throw in a later resume by the scheduler, outside the StartRoutine call.
    co_await NextFrame{};
    throw std::runtime_error("jammed");
  }
  Routine ParentOfThrowing() {
    Mark("parent begin");
    co_await Throwing();
    Mark("parent end");
    // This wait gives a parent that wrongly went on a second place to be caught, one frame later.
    co_await NextFrame{};
    Mark("parent later");
  }
};

// A routine built in its owner's room.
Routine TickInRoom(RoutineFrame&, Host& host, std::string mark) {
  // The mark is taken by value and so lives in the coroutine's frame after the call returns. The
  // host is only a reference and must outlive the routine.
  for (;;) {
    co_await NextFrame{};
    host.Mark(mark);
  }
}

class RoutineTest : public testkit::EngineTest {
protected:
  // Made on first use, on whichever engine is running then.
  Host& host() {
    if (!_host) _host = &Create("host").AddComponent<Host>();
    return *_host;
  }
  int Count(const std::string& what) {
    int n = 0;
    for (auto& m : host().marks) n += m.first == what;
    return n;
  }
  uint64_t FrameOf(const std::string& what) {
    for (auto& m : host().marks)
      if (m.first == what) return m.second;
    // Zero stands for a mark that was never made; the frames expected by the tests start at 1, so
    // the two can't be confused.
    return 0;
  }
  Host* _host = nullptr;
};

}  // namespace

TEST_F(RoutineTest, RunsToItsFirstWaitWhenStarted) {
  host().StartRoutine(host().Timed(1));
  EXPECT_EQ(Count("begin"), 1);
  EXPECT_EQ(Count("waited"), 0);
}

TEST_F(RoutineTest, WaitSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
  struct Case {
    double fps;
    float seconds;
    uint64_t frame;
  };
  // At 30 fps, 0.25 s is 7.5 frames, so the wait ends on frame 8. The other cases fall on whole
  // frames, such as 0.25 s at 60 fps on frame 15, and must not slip to the next.
  for (Case c : {Case{60, 0.25f, 15}, Case{60, 1.0f, 60}, Case{30, 0.25f, 8}, Case{50, 0.02f, 1}}) {
    RestartEngine(c.fps);
    // The cached host belonged to the engine just replaced; clearing it makes host() create one on
    // the new engine.
    _host = nullptr;
    host().StartRoutine(host().Timed(c.seconds));
    // Two frames more than needed, so a late resume shows up as a wrong frame number and not just
    // as a missing mark.
    Step(static_cast<int>(c.frame) + 2);
    EXPECT_EQ(FrameOf("waited"), c.frame) << c.fps << " fps, " << c.seconds << " s";
  }
}

TEST_F(RoutineTest, AZeroWaitResumesOnALaterFrameNeverInsideTheCall) {
  host().StartRoutine(host().ZeroWait());
  EXPECT_EQ(Count("after zero"), 0);
  Step();
  EXPECT_EQ(FrameOf("after zero"), 1u);
  EXPECT_EQ(Count("after frame"), 0);
  Step();
  EXPECT_EQ(FrameOf("after frame"), 2u);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  host().StartRoutine(host().Parent());
  EXPECT_EQ(Count("child begin"), 1);
  EXPECT_EQ(Count("parent end"), 0);
  Step();
  EXPECT_EQ(FrameOf("child end"), 1u);
  // The parent goes on in the frame its child ends, with no extra frame for the return.
  EXPECT_EQ(FrameOf("parent end"), 1u);
  EXPECT_EQ(engine().routines().RunningCount(), 0);
}

TEST_F(RoutineTest, ANestedRoutineThatThrowsStopsItsParentAndIsLoggedOnceByName) {
  RoutineHandle handle = host().StartRoutine(host().ParentOfThrowing());
  // The first step throws; the other two would let a parent that was still alive reach its last
  // mark.
  Step(3);
  EXPECT_EQ(Count("thrower begin"), 1);
  EXPECT_EQ(Count("parent end"), 0) << "the parent does not go on as if the child had finished";
  EXPECT_EQ(Count("parent later"), 0);
  EXPECT_FALSE(engine().routines().IsRunning(handle));
  EXPECT_EQ(engine().routines().RunningCount(), 0);
  int reports = 0;
  for (const auto& [type, text] : log().Messages()) reports += text.find("jammed") != std::string::npos;
  // The failure ends two routines but gives a single report, which carries both their names.
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(log().Contains("Host::Throwing")) << "the routine that threw is named";
  EXPECT_TRUE(log().Contains("Host::ParentOfThrowing")) << "and the routine it ran in";
}

TEST_F(RoutineTest, StopByHandleStopAllAndStopOnDisableOrDestroy) {
  RoutineHandle a = host().StartRoutine(host().Forever());
  host().StartRoutine(host().Forever());
  Step();
  // Two routines tick once each. After one is stopped, the next step adds a single tick, making 3,
  // and the total stays there once all are stopped.
  EXPECT_EQ(Count("tick"), 2);
  host().StopRoutine(a);
  Step();
  EXPECT_EQ(Count("tick"), 3);
  host().StopAllRoutines();
  Step();
  EXPECT_EQ(Count("tick"), 3);

  host().StartRoutine(host().Forever());
  host().SetEnabled(false);
  Step();
  EXPECT_EQ(Count("tick"), 3);
  host().SetEnabled(true);
  host().StartRoutine(host().Forever());
  Destroy(&host().sceneObject());
  Step();
  // The host is gone by now, so this asks the scheduler and not the host's marks.
  EXPECT_EQ(engine().routines().RunningCount(), 0);
}

TEST_F(RoutineTest, SwitchingOffOneOwnerStopsItsRoutinesOnlyAmongMany) {
  // More owners than the scheduler has buckets for owners, so some share one: each switched-off
  // owner loses its routines, the others keep theirs, and routines stopped by handle or ended
  // leave the count right for later stops.
  constexpr int kHosts = 1500;
  std::vector<Host*> hosts;
  std::vector<RoutineHandle> handles;
  for (int i = 0; i < kHosts; ++i) {
    hosts.push_back(&Create("h").AddComponent<Host>());
    handles.push_back(hosts.back()->StartRoutine(hosts.back()->Forever()));
    // Every third owner has two routines, one of which finishes during the two steps below while
    // the other keeps running.
    if (i % 3 == 0) hosts.back()->StartRoutine(hosts.back()->Timed(0));  // ends on its own
  }
  Step(2);
  for (int i = 0; i < kHosts; ++i)
    if (i % 5 == 0) hosts[static_cast<size_t>(i)]->StopRoutine(handles[static_cast<size_t>(i)]);
  // Some of these owners, such as 5 and 15, already lost their routine by handle, so switching
  // them off must not count it a second time.
  for (int i = 0; i < kHosts; ++i)
    if (i % 2 == 1) hosts[static_cast<size_t>(i)]->SetEnabled(false);
  Step();
  int running = 0;
  for (int i = 0; i < kHosts; ++i) {
    const Host& h = *hosts[static_cast<size_t>(i)];
    int ticks = 0;
    for (auto& m : h.marks) ticks += m.first == "tick";
    // Owners with an even index that isn't a multiple of 5 keep their routine: 2, 4, 6 and 8 in
    // each ten, 600 of the 1500. They tick in all three steps, the rest only in the first two.
    const bool keeps = i % 2 == 0 && i % 5 != 0;
    running += keeps;
    EXPECT_EQ(ticks, keeps ? 3 : 2) << "host " << i;
  }
  EXPECT_EQ(engine().routines().RunningCount(), running);
  for (Host* h : hosts) h->SetEnabled(false);
  EXPECT_EQ(engine().routines().RunningCount(), 0);
}

TEST_F(RoutineTest, DisabledComponentCannotStartARoutine) {
  host().SetEnabled(false);
  RoutineHandle h = host().StartRoutine(host().Forever());
  EXPECT_FALSE(h.Valid());
  EXPECT_TRUE(log().Contains("couldn't be started"));
}

// Starts its routine when it is created, before its OnEnable.
class StartsOnCreate : public Host {
  void OnCreate() override { StartRoutine(Forever()); }
};

TEST_F(RoutineTest, ARoutineStartedOnCreateRuns) {
  // This local hides the fixture's host(), which would create a plain Host instead.
  auto& host = Create("Host").AddComponent<StartsOnCreate>();
  Step(2);
  EXPECT_EQ(host.marks.size(), 2u);
  EXPECT_FALSE(log().Contains("couldn't be started"));
}

TEST_F(RoutineTest, PhysicsWaitsResumeInTheNextPhysicsStep) {
  host().StartRoutine(host().Physics());
  Step();  // 1/60 s: no physics step yet at 0.02 s per step
  EXPECT_EQ(Count("physics"), 0);
  // Two frames make about 0.033 s, enough for one step of 0.02 s.
  Step();
  EXPECT_EQ(Count("physics"), 1);
}

// Starts a routine from its first physics step that waits for the next step, and records the
// step count it resumes in.
class FixedStepWaiter : public Component {
public:
  uint64_t startedIn = 0;
  std::vector<uint64_t> resumedIn;

private:
  // The first wait begins inside a fixed update, the second inside a resume; each must last
  // exactly one step.
  Routine WaitOneStep() {
    co_await NextPhysicsStep{};
    resumedIn.push_back(Engine::Current()->time().physicsStepCount);
    co_await NextPhysicsStep{};
    resumedIn.push_back(Engine::Current()->time().physicsStepCount);
  }
  void OnFixedUpdate() override {
    // Zero means not started yet, so this guard relies on the step count being above zero during
    // the first step.
    if (startedIn != 0) return;
    startedIn = Engine::Current()->time().physicsStepCount;
    StartRoutine(WaitOneStep());
  }
};

TEST_F(RoutineTest, APhysicsWaitFromAFixedUpdateResumesInTheFollowingStep) {
  for (double fps : {50.0, 25.0, 10.0}) {  // one, two and five steps per frame
    RestartEngine(fps);
    auto& waiter = Create("waiter").AddComponent<FixedStepWaiter>();
    // At 50 fps this gives three steps, just enough for the start and the two resumes.
    Step(3);
    ASSERT_NE(waiter.startedIn, 0u) << fps;
    EXPECT_EQ(waiter.resumedIn, (std::vector<uint64_t>{waiter.startedIn + 1, waiter.startedIn + 2})) << fps << " fps";
  }
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
  host().StartRoutine(host().Until());
  Step(3);
  EXPECT_EQ(Count("until"), 0);
  host().flag = true;
  Step();
  EXPECT_EQ(Count("until"), 1);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  host().StartRoutine(host().Timed(0.5f));
  host().StartRoutine(host().Real(0.5f));
  // Set after both waits have begun, so it is a wait already under way that must freeze.
  Time::SetTimeScale(0);
  uint64_t steps = engine().time().physicsStepCount;
  StepSeconds(1.0);
  EXPECT_EQ(Count("waited"), 0);
  EXPECT_EQ(Count("real"), 1);
  EXPECT_EQ(engine().time().physicsStepCount, steps);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
  Time::SetTimeScale(1);
  // The frozen second counted for nothing, so the game-time wait still needs its full 0.5 s, which
  // this passes.
  StepSeconds(0.6);
  EXPECT_EQ(Count("waited"), 1);
}

TEST_F(RoutineTest, FixedStepsFollowTheScaledAccumulator) {
  struct Counter : Component {
    int steps = 0;
    void OnFixedUpdate() override { ++steps; }
  };
  auto& c = Create("c").AddComponent<Counter>();
  StepSeconds(1.0);  // 60 frames of 1/60 s
  EXPECT_EQ(c.steps, 50);
  Time::SetTimeScale(0.5f);
  StepSeconds(1.0);
  // At half speed one second of frames adds 0.5 s of game time, or 25 steps of 0.02 s on top of
  // the first 50.
  EXPECT_EQ(c.steps, 75);
}

TEST_F(RoutineTest, ARoutineIsBuiltInItsRoomWhileTheRoomIsFreeAndOnTheHeapOtherwise) {
  RoutineFrame room;
  EXPECT_FALSE(room.InUse());
  RoutineHandle first = host().StartRoutine(TickInRoom(room, host(), "first"));
  EXPECT_TRUE(room.InUse());
  RoutineHandle second = host().StartRoutine(TickInRoom(room, host(), "second"));
  Step(2);
  EXPECT_EQ(Count("first"), 2);
  EXPECT_EQ(Count("second"), 2) << "the room was taken: the second frame lives on the heap";
  host().StopRoutine(second);
  EXPECT_TRUE(room.InUse());
  host().StopRoutine(first);
  EXPECT_FALSE(room.InUse()) << "a stopped routine gives its room back";

  // The room can be used again once its routine has been stopped.
  host().StartRoutine(TickInRoom(room, host(), "again"));
  EXPECT_TRUE(room.InUse());
  Step();
  EXPECT_EQ(Count("again"), 1);
  host().StopAllRoutines();
  EXPECT_FALSE(room.InUse());
}

TEST_F(RoutineTest, ARoomThatDiesBeforeItsFrameIsFreedByTheFrame) {
  std::optional<RoutineFrame> room(std::in_place);
  // The routine is never handed to a host, yet its frame already takes up the room, because the
  // frame is made by the call itself.
  Routine routine = TickInRoom(*room, host(), "never");
  EXPECT_TRUE(room->InUse());
  // The frame is still alive here, so its memory has to outlast the room object.
  room.reset();
  routine = Routine();  // destroys the frame, which frees the room's memory (checked by ASan)
  EXPECT_EQ(Count("never"), 0);
}

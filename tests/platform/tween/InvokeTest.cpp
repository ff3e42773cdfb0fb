/*
 * Checks in which frame and order calls made with Invoke run, and what ends them early. The tests
 * make calls owned by a component, step the engine frame by frame, and read what the callbacks
 * left: a frame number, or a name added to `events`. Frame numbers are compared with those of a
 * sequence callback and a waiting routine made at the same moment, so no test has to know how a
 * delay rounds to frames.
 */
#include "platform/tween/Invoke.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class Host : public Component {};

class InvokeTest : public testkit::EngineTest {
protected:
  Host& NewHost(const char* name = "host") { return Create(name).AddComponent<Host>(); }
  std::vector<std::string> events;
  // The callback copies the text but reaches `events` through the fixture, so clearing the list
  // between rounds leaves it valid.
  auto Mark(std::string what) {
    return [this, what] { events.push_back(what); };
  }
  // Steps until `done` holds (at most 200 frames); the frame it first held in.
  uint64_t StepUntil(const std::function<bool()>& done) {
    // `done` is asked before each step, so a condition that already holds costs no frame. Running
    // out of frames is not reported, so callers check the result themselves. At 60 frames a second
    // the limit is about 3.3 seconds, beyond the longest delay used, 2.
    for (int i = 0; i < 200 && !done(); ++i) Step();
    return Time::FrameCount();
  }
};

// Both parameters are taken by value: the coroutine keeps its own copies across the wait, when the
// caller's temporaries are gone.
Routine WaitThen(float seconds, std::function<void()> then) {
  co_await WaitSeconds{seconds};
  then();
}

constexpr InvokeOptions kInRoutines{.phase = InvokePhase::Routines};

// The forms the game used before: a call in the tween phase fires in the frame a sequence's
// inserted callback does, one in the routine phase in the frame a routine's wait ends.
TEST_F(InvokeTest, ACallFiresInTheFrameOfTheFormItReplaces) {
  Host& host = NewHost();
  // Moves the frame count off zero, since zero in the variables below means "not called yet".
  Step(3);
  for (float delay : {0.0f, 1.0f / 60, 0.05f, 0.3f, 0.5f, 2.0f}) {
    uint64_t sequenceAt = 0, tweenCallAt = 0, routineAt = 0, routineCallAt = 0;
    tween::NewSequence().InsertCallback(delay, [&] { sequenceAt = Time::FrameCount(); }).SetTarget(&host);
    Invoke(host, delay, [&] { tweenCallAt = Time::FrameCount(); });
    host.StartRoutine(WaitThen(delay, [&] { routineAt = Time::FrameCount(); }));
    Invoke(host, delay, [&] { routineCallAt = Time::FrameCount(); }, kInRoutines);
    EXPECT_EQ(tweenCallAt + routineCallAt, 0u) << "never inside Invoke";
    StepUntil([&] { return sequenceAt && tweenCallAt && routineAt && routineCallAt; });
    // Checked apart from the equality, which two callbacks that never ran would pass as 0 and 0.
    EXPECT_NE(tweenCallAt, 0u) << delay;
    EXPECT_EQ(tweenCallAt, sequenceAt) << delay;
    EXPECT_NE(routineCallAt, 0u) << delay;
    EXPECT_EQ(routineCallAt, routineAt) << delay;
  }
}

// Makes a call of no delay in each phase from its OnUpdate, in frame 2.
class ZeroDelayMaker : public Component {
public:
  uint64_t madeAt = 0, tweenCallAt = 0, routineCallAt = 0;

private:
  void OnUpdate() override {
    if (Time::FrameCount() != 2) return;
    madeAt = Time::FrameCount();
    Invoke(*this, 0, [this] { tweenCallAt = Time::FrameCount(); });
    Invoke(*this, 0, [this] { routineCallAt = Time::FrameCount(); }, {.phase = InvokePhase::Routines});
    // The test expects 2 in `madeAt`, so the zero turns a call run too early into a failure.
    if (tweenCallAt || routineCallAt) madeAt = 0;  // called inside Invoke
  }
};

TEST_F(InvokeTest, ACallOfNoDelayRunsInTheNextPassOfItsPhase) {
  auto& maker = Create("maker").AddComponent<ZeroDelayMaker>();
  Step(4);
  EXPECT_EQ(maker.madeAt, 2u);
  EXPECT_EQ(maker.tweenCallAt, 2u) << "the same frame's tween phase comes after OnUpdate";
  EXPECT_EQ(maker.routineCallAt, 3u) << "routines made in a frame resume from the next";
}

TEST_F(InvokeTest, ThePhaseOrdersTheCallsOfOneFrame) {
  Host& host = NewHost();
  tween::NewSequence().InsertCallback(0.1f, Mark("sequence made before")).SetTarget(&host);
  Invoke(host, 0.1f, Mark("tween phase"));
  tween::NewSequence().InsertCallback(0.1f, Mark("sequence made after")).SetTarget(&host);
  // Made last yet expected first: the phase decides before the order of creation, which orders the
  // three callbacks of the tween phase among themselves.
  Invoke(host, 0.1f, Mark("routine phase"), kInRoutines);
  StepUntil([&] { return events.size() == 4; });
  EXPECT_EQ(events, (std::vector<std::string>{"routine phase", "sequence made before", "tween phase",
                                              "sequence made after"}));
}

TEST_F(InvokeTest, GameTimeCallsWaitWhileTheGameIsPausedAndRealTimeCallsDoNot) {
  Host& host = NewHost();
  for (InvokePhase phase : {InvokePhase::Tweens, InvokePhase::Routines}) {
    events.clear();
    const std::string name = phase == InvokePhase::Tweens ? "tweens" : "routines";
    Invocation game = Invoke(host, 0.5f, Mark("game"), {.phase = phase});
    Invocation real = Invoke(host, 0.5f, Mark("real"), {.clock = InvokeClock::Real, .phase = phase});
    Time::SetTimeScale(0);
    // 40 frames are about 0.67 seconds, past the delay of 0.5, so it is the time scale that holds
    // the game-time call back.
    Step(40);
    EXPECT_EQ(events, std::vector<std::string>{"real"}) << name;
    EXPECT_TRUE(game.IsPending()) << name;
    EXPECT_FALSE(real.IsPending()) << name;
    Time::SetTimeScale(1);
    Step(40);
    EXPECT_EQ(events, (std::vector<std::string>{"real", "game"})) << name;
    EXPECT_FALSE(game.IsPending()) << name;
  }
}

TEST_F(InvokeTest, ACallDiesWithItsOwnerOrWhenKilled) {
  struct Case {
    const char* name;
    InvokePhase phase;
    // Null stands for killing the call through its handle.
    std::function<void(Host&)> act;
    bool called;
  };
  const Case cases[] = {
      {"killed, tween phase", InvokePhase::Tweens, nullptr, false},
      {"killed, routine phase", InvokePhase::Routines, nullptr, false},
      {"owner destroyed, tween phase", InvokePhase::Tweens, [](Host& h) { Destroy(&h); }, false},
      {"owner destroyed, routine phase", InvokePhase::Routines, [](Host& h) { Destroy(&h); }, false},
      {"owner disabled, routine phase", InvokePhase::Routines, [](Host& h) { h.SetEnabled(false); }, false},
      // A tween-phase call belongs to its owner as a tween does: only destruction ends it.
      {"owner disabled, tween phase", InvokePhase::Tweens, [](Host& h) { h.SetEnabled(false); }, true},
      {"owner routines stopped, routine phase", InvokePhase::Routines, [](Host& h) { h.StopAllRoutines(); }, false},
  };
  for (const Case& c : cases) {
    events.clear();
    Host& host = NewHost(c.name);
    Invocation call = Invoke(host, 0.2f, Mark("called"), {.phase = c.phase});
    // Two frames fall well short of 0.2 seconds (12 frames), so the call is still waiting when it
    // is acted on; the 30 that follow go past its time.
    Step(2);
    EXPECT_TRUE(call.IsPending()) << c.name;
    if (c.act) c.act(host);
    else call.Kill();
    Step(30);
    EXPECT_EQ(events.size(), c.called ? 1u : 0u) << c.name;
    // Holds where the call ran, too: a finished call is no longer pending.
    EXPECT_FALSE(call.IsPending()) << c.name;
  }
  Invocation none;
  EXPECT_FALSE(none.IsPending());
  none.Kill();
}

// Without a handle a call runs in the frame and at the place in the tween phase of the one with
// its handle, and still dies with its owner.
TEST_F(InvokeTest, ACallWithoutAHandleRunsAsTheOneWithItAndDiesWithItsOwner) {
  constexpr InvokeOptions kNoHandle{.handle = false};
  Host& host = NewHost();
  Step(3);
  for (float delay : {0.0f, 1.0f / 60, 0.05f, 0.3f, 2.0f}) {
    events.clear();
    Invoke(host, delay, Mark("with"));
    // Made between two calls with handles so that its place in the order shows.
    const Invocation none = Invoke(host, delay, Mark("without"), kNoHandle);
    Invoke(host, delay, Mark("with, after"));
    EXPECT_FALSE(none.IsPending()) << "the call has no handle";
    StepUntil([&] { return events.size() == 3; });
    EXPECT_EQ(events, (std::vector<std::string>{"with", "without", "with, after"})) << delay;
  }
  const struct {
    const char* name;
    std::function<void(Host&)> act;
  } deaths[] = {{"owner destroyed", [](Host& h) { Destroy(&h); }},
                {"owner's tweens killed", [](Host& h) { tween::KillTweensOf(&h); }}};
  for (const auto& death : deaths) {
    events.clear();
    Host& doomed = NewHost(death.name);
    Invoke(doomed, 0.2f, Mark("called"), kNoHandle);
    Step(2);
    death.act(doomed);
    Step(30);
    EXPECT_TRUE(events.empty()) << death.name;
  }
  // Real time needs the handled form: the program's mistake, made with its handle.
  events.clear();
  // Set up before the call so that it counts the assert raised there.
  testkit::ExpectedAsserts expected;
  const Invocation real = Invoke(host, 0.1f, Mark("real"), {.clock = InvokeClock::Real, .handle = false});
  EXPECT_EQ(expected.Count(), 1);
  // After the assert the call is made all the same, with a handle and on real time.
  EXPECT_TRUE(real.IsPending());
  StepUntil([&] { return !events.empty(); });
  EXPECT_EQ(events, std::vector<std::string>{"real"});
}

TEST_F(InvokeTest, ARoutinePhaseCallOwnedByAnObjectIsTheProgramsMistake) {
  SceneObject& object = Create("not a component");
  testkit::ExpectedAsserts expected;
  Invocation call = Invoke(object, 0.1f, Mark("called"), kInRoutines);
  // Unlike the real-time case above, no call is made after the assert: 20 frames, well past 0.1
  // seconds, bring no callback.
  EXPECT_EQ(expected.Count(), 1);
  EXPECT_FALSE(call.IsPending());
  Step(20);
  EXPECT_TRUE(events.empty());
}

}  // namespace

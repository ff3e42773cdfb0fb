#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

// A timer runs its callback in the same frame, and at the same place among the other tweens of
// the tween phase, as the sequence holding only that callback that it stands for.
class TimerTest : public testkit::EngineTest {
protected:
  auto Mark(std::string what) {
    return [this, what] { events.push_back(what + "@" + std::to_string(Time::FrameCount())); };
  }
  std::vector<std::string> events;
};

TEST_F(TimerTest, FiresInTheFrameAndOrderOfTheSequenceItReplaces) {
  struct Case {
    double fps;
    float seconds;
    float timeScale;
  };
  // Durations that sums of frame deltas reach a hair early or late, none, and a scaled clock.
  const Case cases[] = {{60, 2.0f, 1}, {60, 0.1f, 1}, {30, 1.0f / 3, 1}, {60, 0.0f, 1}, {50, 0.7f, 0.5f}, {60, 1.0f, 0}};
  for (const Case& c : cases) {
    RestartEngine(c.fps);
    Time::SetTimeScale(c.timeScale);
    events.clear();
    SceneObject& target = scene().CreateObject("Target");
    // Interleaved with sequences created before and after it: the callbacks keep that order.
    tween::NewSequence().InsertCallback(c.seconds, Mark("before")).SetTarget(&target);
    tween::Timer(c.seconds, Mark("timer"), &target);
    tween::NewSequence().InsertCallback(c.seconds, Mark("sequence")).SetTarget(&target);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 3);
    Step(static_cast<int>(c.fps * 3));
    const std::string where = std::to_string(c.fps) + " fps, " + std::to_string(c.seconds) + " s";
    if (c.timeScale == 0) {
      EXPECT_TRUE(events.empty()) << where;
      EXPECT_EQ(TweenManager::Get().ActiveCount(), 3) << where;
      continue;
    }
    ASSERT_EQ(events.size(), 3u) << where;
    const std::string frame = events[0].substr(events[0].find('@'));
    EXPECT_EQ(events[0], "before" + frame) << where;
    EXPECT_EQ(events[1], "timer" + frame) << where;
    EXPECT_EQ(events[2], "sequence" + frame) << where;
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0) << where;
  }
  Time::SetTimeScale(1);
}

TEST_F(TimerTest, DiesQuietlyWithItsTargetAndIsCountedByKills) {
  SceneObject& doomed = scene().CreateObject("Doomed");
  tween::Timer(0.5f, Mark("doomed"), &doomed);
  Step();
  Destroy(&doomed);
  Step(60);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);

  // Killing by target: completing runs the callback once, a plain kill does not.
  SceneObject& a = scene().CreateObject("A");
  SceneObject& b = scene().CreateObject("B");
  tween::Timer(1, Mark("a"), &a);
  tween::Timer(1, Mark("b"), &b);
  tween::Timer(1, Mark("free"), nullptr);
  Step();
  EXPECT_EQ(tween::KillTweensOf(&a, true), 1);
  EXPECT_EQ(tween::KillTweensOf(&b), 1);
  EXPECT_EQ(tween::KillTweensOf(&b), 0);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 1);
  Step(120);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].substr(0, 2), "a@");
  EXPECT_EQ(events[1].substr(0, 5), "free@");

  tween::Timer(1, Mark("all"), nullptr);
  EXPECT_EQ(tween::KillAll(), 1);
  Step(120);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(TimerTest, ACallbackMayStartTheNextTimer) {
  // A chain: each callback starts the next timer, which is seen by the same tween phase.
  int fired = 0;
  std::function<void()> next = [&] {
    if (++fired < 5) tween::Timer(0.1f, next, nullptr);
  };
  tween::Timer(0.1f, next, nullptr);
  Step(120);
  EXPECT_EQ(fired, 5);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

TEST_F(TimerTest, RunsOfTimersFireAsTheSequencesTheyReplaceThroughEndsReusesAndNewRuns) {
  // The same script twice, once with timers and once with one-callback sequences: timers added
  // one after another (of mixed durations, a few of them due together), one whose target goes,
  // one killed, a callback that starts another, and later runs that take the records of ended
  // ones. Both give the same callbacks in the same frames and order.
  auto play = [&](bool timers) {
    RestartEngine(60);
    events.clear();
    auto start = [&](float seconds, const std::string& name, Object* target) {
      if (timers) tween::Timer(seconds, Mark(name), target);
      else tween::NewSequence().InsertCallback(seconds, Mark(name)).SetTarget(target);
    };
    SceneObject& doomed = scene().CreateObject("Doomed");
    SceneObject& killed = scene().CreateObject("Killed");
    SceneObject& victim = scene().CreateObject("Victim");
    const float durations[] = {0.5f, 0.2f, 0.2f, 0, 1.0f, 0.35f, 0.2f};
    for (size_t i = 0; i < std::size(durations); ++i) start(durations[i], "first" + std::to_string(i), nullptr);
    // Due in the same frame, in this order: the first kills the second before its turn.
    auto kill = [&victim, this] {
      events.push_back("killer");
      tween::KillTweensOf(&victim);
    };
    if (timers) tween::Timer(0.2f, kill, nullptr);
    else tween::NewSequence().InsertCallback(0.2f, kill);
    start(0.2f, "victim", &victim);
    start(0.3f, "doomed", &doomed);
    start(0.3f, "killed", &killed);
    if (timers) {
      tween::Timer(0.25f, [&, start] { start(0.1f, "chained", nullptr); }, nullptr);
    } else {
      tween::NewSequence().InsertCallback(0.25f, [&, start] { start(0.1f, "chained", nullptr); });
    }
    Step(3);
    Destroy(&doomed);
    tween::KillTweensOf(&killed);
    Step(20);
    for (int run = 0; run < 3; ++run) {
      for (size_t i = 0; i < std::size(durations); ++i)
        start(durations[i] * (run + 1), "run" + std::to_string(run) + "." + std::to_string(i), nullptr);
      Step(7 + run);
    }
    Step(180);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
    return events;
  };
  const std::vector<std::string> bySequences = play(false);
  const std::vector<std::string> byTimers = play(true);
  EXPECT_EQ(byTimers, bySequences);
  EXPECT_EQ(bySequences.size(), std::size_t{7 + 1 + 1 + 3 * 7});
  EXPECT_EQ(std::count(byTimers.begin(), byTimers.end(), "killer"), 1);
}

}  // namespace

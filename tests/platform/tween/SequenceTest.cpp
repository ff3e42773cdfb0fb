/*
 * Tests sequences: tweens, pauses and callbacks laid on one timeline that a single playhead runs
 * through. Ramp makes a tween that writes its progress into a float, Mark makes a callback that
 * records a word in `events`, and At moves the game to a given time. The tests build a sequence,
 * go forward and compare floats, words or frame numbers. The first frame starts a sequence at time
 * 0 without advancing it, so at 60 frames a second time t falls on frame 1 + 60 * t.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class SequenceTest : public testkit::EngineTest {
protected:
  // A linear virtual float from 0 to 1 written into `value` (which starts at -1: not started).
  Tween Ramp(float& value, float duration) {
    value = -1;
    // The setter keeps a reference, so the float must live as long as the tween can still write to
    // it.
    return Virtual::Float(0, 1, duration, [&value](float v) { value = v; }).SetEase(Ease::Linear);
  }
  auto Mark(std::string what) {
    return [this, what] { events.push_back(what); };
  }
  // Steps until `seconds` of game time have passed since the sequence's first frame.
  void At(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
    // one. At(0.5) goes to frame 31.
    const int frame = 1 + static_cast<int>(seconds * 60.0 + 0.5);
    // Steps just the difference, so times must rise within a test, and _frame must be set to 0
    // after RestartEngine.
    Step(frame - _frame);
    _frame = frame;
  }
  std::vector<std::string> events;
  int _frame = 0;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceItemsOnOneTimeline) {
  float a, b, c, d;
  // Before the last item, a runs from 0 to 1, b from 0 to 0.5, c from 1.5 to 2.5 after the pause,
  // and d from 0.25 to 0.75. The prepended second then moves them all, so c ends at 3.5 and d is
  // half done at 1.5.
  Sequence s = tween::NewSequence()
                   .Append(Ramp(a, 1))
                   .Join(Ramp(b, 0.5f))
                   .AppendInterval(0.5f)
                   .Append(Ramp(c, 1))
                   .Insert(0.25f, Ramp(d, 0.5f))
                   .PrependInterval(1)
                   .OnComplete(Mark("done"));
  EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
  struct Row {
    double time;
    float a, b, c, d;
  };
  const Row rows[] = {
      {0.5, -1, -1, -1, -1}, {1.0, 0, 0, -1, -1}, {1.5, 0.5f, 1, -1, 0.5f},
      {2.75, 1, 1, 0.25f, 1}, {3.5, 1, 1, 1, 1},
  };
  for (const Row& r : rows) {
    At(r.time);
    EXPECT_NEAR(a, r.a, 1e-4f) << r.time;
    EXPECT_NEAR(b, r.b, 1e-4f) << r.time;
    EXPECT_NEAR(c, r.c, 1e-4f) << r.time;
    EXPECT_NEAR(d, r.d, 1e-4f) << r.time;
  }
  EXPECT_EQ(events, std::vector<std::string>{"done"});
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksFireOnceInTimeOrderAlsoWhenOneFrameSkipsOverThem) {
  for (double fps : {60.0, 1.0}) {
    RestartEngine(fps);
    // Raises the limit on the time one frame may add, so that frames of 1 s count in full.
    engine().time().maximumDeltaTime = 10;
    events.clear();
    float v;
    // The callbacks are added out of time order on purpose. At 0.5 two things coincide, and the
    // end of the tween must come before the callback appended after it.
    tween::NewSequence()
        .Append(Ramp(v, 0.5f).OnComplete(Mark("tween")))
        .InsertCallback(0.3f, Mark("0.3"))
        .AppendCallback(Mark("0.5"))
        .InsertCallback(0.2f, Mark("0.2"))
        .InsertCallback(0, Mark("0"))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("1.0"))
        .OnComplete(Mark("done"));
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"0"}) << fps;
    // Covers the full second with a few frames to spare. At 1 frame a second a single step crosses
    // all the remaining items.
    Step(static_cast<int>(fps) + 5);
    EXPECT_EQ(events, (std::vector<std::string>{"0", "0.2", "0.3", "tween", "0.5", "1.0", "done"})) << fps;
  }
}

TEST_F(SequenceTest, ACallbackThatKillsItsSequenceStopsTheRestOfTheFrame) {
  engine().time().maximumDeltaTime = 10;
  SetFrameRate(1);
  // Declared first and captured by reference, because the callback needs the handle that the whole
  // expression returns.
  Sequence s;
  s = tween::NewSequence()
          .InsertCallback(0.2f, Mark("a"))
          .InsertCallback(0.3f, [this, &s] {
            events.push_back("kill");
            s.Kill();
          })
          .InsertCallback(0.4f, Mark("c"))
          .OnComplete(Mark("done"));
  // The first frame is at time 0 and the second jumps to 1 s, past all three callbacks. The kill
  // at 0.3 must hold back the one at 0.4 and the completion.
  Step(3);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "kill"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ACallbackFiresInTheFrameThePlayheadReachesIt) {
  uint64_t firedAt = 0;
  tween::NewSequence().InsertCallback(0.3f, [&] { firedAt = Time::FrameCount(); });
  Step(30);
  EXPECT_EQ(firedAt, 19u);  // 18 frames after the first
}

TEST_F(SequenceTest, ACallbackFiresWhenItsTimeIsReachedAfterAPauseARestartOrASlowDown) {
  struct Case {
    const char* what;
    std::function<void(Sequence&)> atFrame10;
    uint64_t firedAt;
  };
  // Undisturbed, 0.3 s is 18 frames after frame 1. The pause adds its 10 frames. The restart makes
  // frame 11 the new first frame, and 11 + 18 = 29. At half speed 9 of the 18 frames are already
  // done, and the other 9 take 18, so 10 + 18 = 28.
  const Case cases[] = {
      {"left alone", [](Sequence&) {}, 19},
      {"paused for 10 frames", [this](Sequence& s) { s.Pause(); Step(10); s.Play(); }, 29},
      {"restarted", [](Sequence& s) { s.Restart(); }, 29},
      {"at half speed", [](Sequence&) { Time::SetTimeScale(0.5f); }, 28},
  };
  for (const Case& c : cases) {
    RestartEngine();
    uint64_t firedAt = 0;
    Sequence s = tween::NewSequence().InsertCallback(0.3f, [&] { firedAt = Time::FrameCount(); });
    Step(10);
    EXPECT_NEAR(s.Elapsed(), 9.0f / 60, 1e-6f) << c.what;
    c.atFrame10(s);
    Step(40);
    EXPECT_EQ(firedAt, c.firedAt) << c.what;
  }
}

TEST_F(SequenceTest, ASequenceOfCallbacksOnlyFiresEachInTheFrameItsTimeIsReachedInEveryLoop) {
  struct Case {
    const char* what;
    LoopType loopType;
    std::vector<std::pair<std::string, uint64_t>> fired;  // in order, with the frame
  };
  // Frame 1 starts the sequence; 0.1 s later is frame 7. Items: "a" at 0.2 + 0.1 (after the
  // prepended interval), "b" at 0.3 + 0.1, "end" at the end of each 0.5 s loop.
  const Case cases[] = {
      {"restart", LoopType::Restart, {{"a", 19}, {"b", 25}, {"end", 31}, {"a", 49}, {"b", 55}, {"end", 61}}},
      {"yoyo (the turn fires once)", LoopType::Yoyo, {{"a", 19}, {"b", 25}, {"end", 31}, {"b", 37}, {"a", 43}}},
  };
  for (const Case& c : cases) {
    RestartEngine();
    std::vector<std::pair<std::string, uint64_t>> fired;
    auto note = [&fired](const char* what) { return [&fired, what] { fired.emplace_back(what, Time::FrameCount()); }; };
    // The callback at 0.3 stretches the timeline to 0.3, so the pause ends at 0.4 and the
    // prepended one makes the loop 0.5 s long.
    tween::NewSequence()
        .InsertCallback(0.2f, note("a"))
        .InsertCallback(0.3f, note("b"))
        .AppendInterval(0.1f)
        .AppendCallback(note("end"))
        .PrependInterval(0.1f)
        .SetLoops(2, c.loopType);
    // Both loops are over by frame 61, so a callback firing once too often would show. In the yoyo
    // case the way back starts at frame 31 and meets b after 0.1 s, at frame 37.
    Step(90);
    EXPECT_EQ(fired, c.fired) << c.what;
  }
}

TEST_F(SequenceTest, YoyoAndRestartLoopsOfASequence) {
  Transform& t = Create("item").transform();
  t.SetLocalScale(Vec3(2));
  Sequence pulse =
      tween::NewSequence().Append(tween::Scale(t, 2.5f, 0.4f).SetEase(Ease::Linear)).SetLoops(-1, LoopType::Yoyo);
  // Each pass takes 0.4 s and every second one runs backwards. At 4.2 s ten passes are over and
  // the eleventh, going forward, is halfway: 2.25.
  const std::pair<double, float> yoyo[] = {{0.2, 2.25f}, {0.4, 2.5f},  {0.6, 2.25f},
                                           {0.8, 2},     {1.0, 2.25f}, {4.2, 2.25f}};
  for (auto [time, scale] : yoyo) {
    At(time);
    EXPECT_NEAR(t.LocalScale().x, scale, 1e-4f) << time;
  }
  // A kill leaves the scale where it was, neither at the end nor back at the start.
  pulse.Kill();
  EXPECT_NEAR(t.LocalScale().x, 2.25f, 1e-4f);

  RestartEngine();
  _frame = 0;
  float v;
  int steps = 0;
  tween::NewSequence()
      .AppendInterval(0.5f)
      .Append(Ramp(v, 0.5f))
      .InsertCallback(0, Mark("start"))
      .InsertCallback(0.25f, Mark("quarter"))
      .SetLoops(2)
      .OnStepComplete([&] { ++steps; });
  At(0.75);
  EXPECT_NEAR(v, 0.5f, 1e-4f);
  At(1.25);  // second loop, before the ramp's window: back at its start value
  EXPECT_NEAR(v, 0, 1e-4f);
  At(1.75);
  EXPECT_NEAR(v, 0.5f, 1e-4f);
  At(3);
  EXPECT_FLOAT_EQ(v, 1);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "quarter", "start", "quarter"}));
}

TEST_F(SequenceTest, KillAndCompleteActOnTheWholeSequence) {
  for (bool complete : {false, true}) {
    RestartEngine();
    _frame = 0;
    events.clear();
    float a, b;
    // The handle is kept to check that ending the sequence also ends the tween inside it.
    Tween first = Ramp(a, 1);
    Sequence s = tween::NewSequence()
                     .Append(first)
                     .AppendCallback(Mark("between"))
                     .Append(Ramp(b, 1).OnComplete(Mark("second")))
                     .OnComplete(Mark("done"))
                     .OnKill(Mark("kill"));
    At(0.5);
    // Complete jumps to the end and fires what lies between, then the kill callback. Kill stops at
    // once: a stays at 0.5 and b keeps its -1, as it never started.
    if (complete) s.Complete();
    else s.Kill();
    At(3);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(first.IsActive());
    EXPECT_NEAR(a, complete ? 1.0f : 0.5f, 1e-4f);
    EXPECT_NEAR(b, complete ? 1.0f : -1.0f, 1e-4f);
    const std::vector<std::string> expected =
        complete ? std::vector<std::string>{"between", "second", "done", "kill"} : std::vector<std::string>{"kill"};
    EXPECT_EQ(events, expected);
  }
}

TEST_F(SequenceTest, NestedTweensAndSequencesAreDrivenByTheirSequenceOnly) {
  float a, b;
  Tween inner = Ramp(a, 1);
  Sequence child = tween::NewSequence().Append(Ramp(b, 0.5f)).AppendCallback(Mark("child end"));
  tween::NewSequence().Append(inner).Append(child).AppendCallback(Mark("end"));
  // Once nested, the tween must ignore its own handle, so neither call may have an effect.
  inner.Pause();
  inner.Complete();
  At(0.5);
  EXPECT_NEAR(a, 0.5f, 1e-4f);  // advanced once per frame, not paused or completed by its handle
  EXPECT_NEAR(b, -1, 1e-4f);
  At(1.25);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  EXPECT_TRUE(events.empty());
  // Both callbacks lie at 1.5 s, and the child has to finish before its parent goes on.
  At(1.5);
  EXPECT_EQ(events, (std::vector<std::string>{"child end", "end"}));
  // Nested tweens and sequences must be released along with their parent.
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

TEST_F(SequenceTest, ItemsAreRefusedOnceASequenceRunsOrWhenTheTweenAlreadyRuns) {
  float a, b;
  Tween running = Ramp(a, 1);
  Sequence s = tween::NewSequence().AppendInterval(1);
  // One step starts both the lone ramp and the sequence, which is what makes the two appends below
  // too late.
  Step();
  s.Append(Ramp(b, 1));
  EXPECT_TRUE(log().Contains("takes no more items"));
  Sequence other = tween::NewSequence().Append(running);
  EXPECT_TRUE(log().Contains("has not started"));
  // A refused item adds no time: this sequence stays empty and the running one keeps its 1 s.
  EXPECT_FLOAT_EQ(other.Duration(), 0);
  EXPECT_FLOAT_EQ(s.Duration(), 1);
}

}  // namespace

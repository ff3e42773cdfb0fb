/*
 * Checks the values that tweens write and when they start, loop, complete and die. Many of the
 * expected numbers share one arithmetic: at 60 frames a second the first step captures and applies
 * the start, and time counts from the next. So 16 steps bring a one-second tween to its quarter,
 * 31 to its half and 61 to its end. Callbacks add to counters or to `events`, and handles tell
 * whether a tween is still active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/AnimationCurve.h"
#include "platform/core/Time.h"
#include "platform/tween/Invoke.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class TweenTest : public testkit::EngineTest {
protected:
  Transform& NewTransform(const char* name = "target") { return Create(name).transform(); }
  // A linear virtual float from 0 to 10 over one second, written into `value`.
  Tween Ramp(float& value, float duration = 1.0f) {
    // The setter holds a reference, so `value` must outlive the tween.
    return Virtual::Float(0, 10, duration, [&value](float v) { value = v; }).SetEase(Ease::Linear);
  }
  std::vector<std::string> events;
  auto Mark(std::string what) {
    return [this, what] { events.push_back(what); };
  }
};

// Creates a tween from inside its OnUpdate in one chosen frame.
class Spawner : public Component {
public:
  uint64_t frame = 3;
  std::vector<std::pair<uint64_t, float>> seen;

private:
  void OnUpdate() override {
    if (Time::FrameCount() != frame) return;
    Virtual::Float(1, 2, 1, [this](float v) { seen.emplace_back(Time::FrameCount(), v); }).SetEase(Ease::Linear);
  }
};

TEST_F(TweenTest, AMoveCapturesItsStartInTheFirstTweenPhaseAndAdvancesFromTheNextFrame) {
  Transform& t = NewTransform();
  int completions = 0;
  Tween move = tween::Move(t, {60, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  t.SetPosition({6, 0, 0});  // before the tween phase: this is the start value
  struct Row {
    int frame;
    float x;
    bool active;
  };
  // From 6 to 60 is 0.9 a frame: frame 2 gives 6.9, frame 31 gives 6 + 27 = 33, and frame 60, one
  // short of the end, 59.1. The last row shows that nothing completes twice.
  const Row rows[] = {{1, 6, true},     {2, 6.9f, true}, {31, 33, true},
                      {60, 59.1f, true}, {61, 60, false}, {62, 60, false}};
  int frame = 0;
  for (const Row& r : rows) {
    Step(r.frame - frame);
    frame = r.frame;
    EXPECT_NEAR(t.Position().x, r.x, 1e-4f) << "frame " << r.frame;
    EXPECT_EQ(move.IsActive(), r.active) << "frame " << r.frame;
    EXPECT_EQ(completions, r.frame >= 61 ? 1 : 0) << "frame " << r.frame;
  }
}

TEST_F(TweenTest, ATweenMadeInAnUpdateAppliesItsStartThatFrameAndOneMadeOnCompletionStartsInTheSamePhase) {
  auto& spawner = Create("spawner").AddComponent<Spawner>();
  Step(5);
  ASSERT_EQ(spawner.seen.size(), 3u);
  EXPECT_EQ(spawner.seen[0], (std::pair<uint64_t, float>{3, 1.0f}));
  EXPECT_EQ(spawner.seen[1].first, 4u);
  EXPECT_NEAR(spawner.seen[1].second, 1.0f + 1.0f / 60.0f, 1e-5f);

  Transform& t = NewTransform();
  tween::MoveY(t, 4, 0.5f).SetEase(Ease::Linear).OnComplete([&t] { tween::MoveY(t, 0, 0.5f).SetEase(Ease::Linear); });
  // The start frame and 30 more reach 0.5 seconds. The move back, made on completion, captures 4
  // in that same phase, so the next step already lowers it by 4/30.
  Step(31);
  EXPECT_FLOAT_EQ(t.Position().y, 4);
  Step();
  EXPECT_NEAR(t.Position().y, 4 - 4.0f / 30.0f, 1e-4f);
  Step(29);
  EXPECT_NEAR(t.Position().y, 0, 1e-5f);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuadAndACurveCanReplaceIt) {
  float plain = -1, curved = -1;
  Virtual::Float(0, 10, 1, [&](float v) { plain = v; });
  Virtual::Float(0, 10, 1, [&](float v) { curved = v; }).SetEase(AnimationCurve::Linear(0, 0, 1, 2));
  Step(31);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75. The curve gives 1 there and 2 at the end, so its
  // tween overshoots 10 and finishes at 20.
  EXPECT_NEAR(plain, 7.5f, 1e-4f);
  EXPECT_NEAR(curved, 10.0f, 1e-4f);
  Step(30);
  EXPECT_FLOAT_EQ(plain, 10);
  EXPECT_FLOAT_EQ(curved, 20);
}

TEST_F(TweenTest, ADelayPostponesTheStartCaptureAndCountsFromTheNextFrame) {
  Transform& t = NewTransform();
  int starts = 0;
  tween::MoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
  // The delay is 30 frames, but the first step doesn't count towards it, so the tween starts on
  // the 31st.
  Step(30);
  EXPECT_EQ(starts, 0);
  t.SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  Step();
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(t.Position().x, 4);
  Step(30);
  EXPECT_NEAR(t.Position().x, 7, 1e-4f);
  Step(30);
  EXPECT_FLOAT_EQ(t.Position().x, 10);
}

TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndForever) {
  struct Case {
    LoopType type;
    int loops;
    int frames;  // after the start frame
    float value;
    bool active;
    int steps;
  };
  // A loop is 60 frames, so 615 frames are 10 loops and a quarter: 2.5 when restarting. After 675
  // frames the twelfth yoyo loop is a quarter of the way back, at 7.5. The end of the last loop
  // counts as a step too.
  const Case cases[] = {
      {LoopType::Restart, 2, 30, 5, true, 0},        {LoopType::Restart, 2, 90, 5, true, 1},
      {LoopType::Restart, 2, 120, 10, false, 2},     {LoopType::Yoyo, 2, 75, 7.5f, true, 1},
      {LoopType::Yoyo, 2, 90, 5, true, 1},           {LoopType::Yoyo, 2, 120, 0, false, 2},
      {LoopType::Yoyo, 3, 150, 5, true, 2},          {LoopType::Incremental, 3, 90, 15, true, 1},
      {LoopType::Incremental, 3, 180, 30, false, 3}, {LoopType::Restart, -1, 615, 2.5f, true, 10},
      {LoopType::Yoyo, -1, 675, 7.5f, true, 11},
  };
  for (const Case& c : cases) {
    // Tweens still running when a case ends hold references to its locals, so the next one begins
    // with a restarted engine.
    RestartEngine();
    float value = -1;
    int steps = 0, completions = 0;
    Tween t = Ramp(value).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
      ++completions;
    });
    Step(1 + c.frames);
    const std::string label = std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.loops) + " @" +
                              std::to_string(c.frames);
    EXPECT_NEAR(value, c.value, 1e-3f) << label;
    EXPECT_EQ(t.IsActive(), c.active) << label;
    EXPECT_EQ(steps, c.steps) << label;
    EXPECT_EQ(completions, c.active ? 0 : 1) << label;
  }
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
  float scaled = -1, real = -1;
  Ramp(scaled);
  Ramp(real).SetUpdate(true);
  Step(16);
  EXPECT_NEAR(scaled, 2.5f, 1e-4f);
  Time::SetTimeScale(0);
  Step(15);
  EXPECT_NEAR(scaled, 2.5f, 1e-4f);
  EXPECT_NEAR(real, 5.0f, 1e-4f);
  Time::SetTimeScale(0.5f);
  // At half speed 30 frames add 0.25 seconds to the game-time tween and 0.5 to the real-time one.
  Step(30);
  EXPECT_NEAR(scaled, 5.0f, 1e-4f);
  EXPECT_NEAR(real, 10.0f, 1e-4f);
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
  for (bool complete : {false, true}) {
    events.clear();
    Transform& t = NewTransform();
    Tween move = tween::MoveX(t, 10, 1).SetEase(Ease::Linear).OnComplete(Mark("complete")).OnKill(Mark("kill"));
    Step(31);
    // A plain kill leaves the value at 5; completing brings it to 10 and calls completion before
    // the kill callback.
    move.Kill(complete);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FLOAT_EQ(t.Position().x, complete ? 10.0f : 5.0f);
    Step(40);
    EXPECT_FLOAT_EQ(t.Position().x, complete ? 10.0f : 5.0f);
    const std::vector<std::string> expected =
        complete ? std::vector<std::string>{"complete", "kill"} : std::vector<std::string>{"kill"};
    EXPECT_EQ(events, expected);
  }
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesQuietly) {
  SceneObject& moved = Create("moved");
  SceneObject& owner = Create("owner");
  auto& ownerPart = owner.AddComponent<Spawner>();
  // OnUpdate never sees frame 0, so this component is just a target and makes no tween.
  ownerPart.frame = 0;
  float value = 0;
  Tween move = tween::MoveX(moved.transform(), 10, 1).OnComplete(Mark("move")).OnKill(Mark("move kill"));
  Tween generic = tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f, &ownerPart)
                      .OnComplete(Mark("generic"));
  Invocation call = Invoke(owner, 0.5f, Mark("call"));
  Sequence seq = tween::NewSequence().InsertCallback(0.5f, Mark("sequence")).SetTarget(&owner);
  Step(10);
  Destroy(&moved);
  Destroy(&owner);
  Step(100);
  // Not even "move kill" is there: unlike Kill, the death of a target skips the kill callback.
  EXPECT_TRUE(events.empty());
  for (const Tween& t : {move, generic, Tween(seq)}) EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(call.IsPending());
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

TEST_F(TweenTest, KillTweensOfAndKillAll) {
  Transform& a = NewTransform("a");
  Transform& b = NewTransform("b");
  tween::MoveX(a, 10, 1);
  tween::Scale(a, 2, 1);
  Tween other = tween::MoveX(b, 10, 1);
  Step(31);
  // Both tweens were made on the Transform, yet its object finds them.
  EXPECT_EQ(tween::KillTweensOf(&a.Owner(), true), 2);
  EXPECT_FLOAT_EQ(a.Position().x, 10);
  EXPECT_EQ(a.LocalScale(), Vec3(2));
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(tween::KillTweensOf(a), 0);
  EXPECT_EQ(tween::KillAll(), 1);
  EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, AHandleOfADeadTweenDoesNothingEvenWhenItsSlotIsReused) {
  float a = -1, b = -1;
  Tween first = Ramp(a, 0);
  Step();
  EXPECT_FLOAT_EQ(a, 10);  // zero duration: done in the phase that starts it
  EXPECT_FALSE(first.IsActive());
  Tween second = Ramp(b);
  // An ASSERT, because the rest proves something only if the old handle's slot now holds the
  // second tween.
  ASSERT_EQ(second.Id().slot, first.Id().slot);
  first.Kill();
  first.Complete();
  first.Pause();
  first.SetEase(Ease::InExpo).SetLoops(3).OnComplete([] { FAIL(); });
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_EQ(first.Duration(), 0);
  Step(31);
  EXPECT_TRUE(second.IsPlaying());
  // A pause through the old handle would have held this value back, and InExpo would give about
  // 0.3.
  EXPECT_NEAR(b, 5, 1e-4f);
  EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, PausePlayCompleteAndRestart) {
  float value = -1;
  int completions = 0;
  Tween t = Ramp(value).SetAutoKill(false).OnComplete([&] { ++completions; });
  Step(16);
  t.Pause();
  Step(30);
  EXPECT_NEAR(value, 2.5f, 1e-4f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  // Play spends no new start frame: 15 frames before the pause and 15 now make half a second.
  Step(15);
  EXPECT_NEAR(value, 5, 1e-4f);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
  t.Complete();
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(t.IsActive());  // no auto-kill
  EXPECT_TRUE(t.IsComplete());
  // Writes the start value at once, without a step. The next step is a start frame again, hence 31
  // to the half.
  t.Restart();
  EXPECT_FLOAT_EQ(value, 0);
  Step(31);
  EXPECT_NEAR(value, 5, 1e-4f);
  Step(30);
  EXPECT_EQ(completions, 2);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, GenericTweensOfVectorsAndColoursAndRelativeEnds) {
  Color colour{1, 0, 0, 1};
  Vec2 v2{0, 0};
  tween::To([&] { return colour; }, [&](Color c) { colour = c; }, Color{0, 0, 1, 0}, 1).SetEase(Ease::Linear);
  tween::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2, 4}, 1).SetEase(Ease::Linear).SetRelative();
  // Set before the first step, so this is the start. The relative end is (1 + 2, 1 + 4) = (3, 5),
  // and half way is (2, 3).
  v2 = {1, 1};
  Step(31);
  EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
  EXPECT_NEAR(colour.b, 0.5f, 1e-4f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
  EXPECT_NEAR(v2.x, 2, 1e-4f);
  EXPECT_NEAR(v2.y, 3, 1e-4f);
  Step(30);
  EXPECT_EQ(v2, Vec2(3, 5));
  EXPECT_EQ(colour, (Color{0, 0, 1, 0}));
}

TEST_F(TweenTest, AValueTweenWithoutASetterIsNotMade) {
  // An empty setter gives an inactive handle and a line in the log.
  Tween noSetter = tween::To([] { return 1.0f; }, std::function<void(float)>{}, 2.0f, 1.0f);
  EXPECT_FALSE(noSetter.IsActive());
  EXPECT_TRUE(log().Contains("getter and a setter"));
}

}  // namespace

/*
 * Feeds touch and key events into the input system and checks what its static reads report frame
 * by frame. An injected event waits until the next Step applies it, so each test injects, steps
 * and then reads. When one frame brings more than a frame can show, such as a down and an up of
 * one finger, the later event is held over to the following frame. The last touch tests run a
 * component inside the physics steps to check how long a release stays visible there.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

#include "testkit/EngineTest.h"

using namespace platform;

namespace {

class InputTest : public testkit::EngineTest {
protected:
  // The touch of `finger` after one more frame; fails the test when the finger is absent.
  Touch StepAndGet(int finger) {
    Step();
    const Touch* t = Input::FindTouch(finger);
    EXPECT_NE(t, nullptr) << "finger " << finger << " absent in frame " << engine().time().frameCount;
    // EXPECT_NE does not stop the test, so a missing finger yields an empty touch instead of a
    // null dereference.
    return t ? *t : Touch{};
  }
};

// The static reads answer for the current engine: with two engines alive each reads its own
// touches, and an engine made after another one went (perhaps where it was) starts with none.
TEST_F(InputTest, StaticReadsFollowTheCurrentEngine) {
  Input::InjectDown(0, {100, 200});
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  {
    Engine other;  // the newest engine alive: the current one while nothing steps
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::InjectDown(3, {5, 5});
    // Two touches here against one in the outer engine, so the counts show which engine answered.
    Input::InjectDown(4, {6, 6});
    other.Step();
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_NE(Input::FindTouch(3), nullptr);
  }
  // The inner engine is gone, so the reads are back on the fixture's engine, whose touch is still
  // there.
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_NE(Input::FindTouch(0), nullptr);
  for (int k = 0; k < 3; ++k) {
    RestartEngine();
    EXPECT_EQ(Input::TouchCount(), 0) << "restart " << k;
    Input::InjectDown(k, {1, 1});
    Step();
    EXPECT_EQ(Input::TouchCount(), 1) << "restart " << k;
  }
}

TEST_F(InputTest, FingerGoesThroughBeganMovedStationaryEndedThenIsGone) {
  Input::InjectDown(0, {100, 200});
  Touch t = StepAndGet(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, Vec2(100, 200));
  EXPECT_EQ(t.deltaPosition, Vec2(0, 0));
  EXPECT_EQ(t.tapCount, 1);

  Input::InjectMove(0, {110, 195});
  t = StepAndGet(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // From (100, 200) to (110, 195): the delta is the new position minus that of the previous frame.
  EXPECT_EQ(t.deltaPosition, Vec2(10, -5));
  EXPECT_FLOAT_EQ(t.deltaTime, 1.0f / 60);

  t = StepAndGet(0);
  EXPECT_EQ(t.phase, TouchPhase::Stationary);
  EXPECT_EQ(t.deltaPosition, Vec2(0, 0));

  Input::InjectMove(0, {110, 195});  // moved to where it already is
  EXPECT_EQ(StepAndGet(0).phase, TouchPhase::Stationary);

  Input::InjectUp(0);
  t = StepAndGet(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  // An up carries no position, so the ended touch keeps the last one known.
  EXPECT_EQ(t.position, Vec2(110, 195));

  // An ended touch is reported for one frame only; the next step drops it.
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::FindTouch(0), nullptr);
}

TEST_F(InputTest, SeveralMovesInOneFrameKeepTheLastPositionAndTheWholeDelta) {
  Input::InjectDown(1, {0, 0});
  Step();
  Input::InjectMove(1, {5, 5});
  Input::InjectMove(1, {9, 3});
  Input::InjectMove(1, {20, 30});
  Touch t = StepAndGet(1);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, Vec2(20, 30));
  // The delta runs from the frame's start to its end, (0, 0) to (20, 30); the last move alone
  // would give (11, 27).
  EXPECT_EQ(t.deltaPosition, Vec2(20, 30));
}

TEST_F(InputTest, DownAndUpInOneFrameGiveABeganFrameThenAnEndedFrame) {
  Input::InjectDown(0, {10, 10});
  Input::InjectMove(0, {12, 14});
  Input::InjectUp(0);
  Touch t = StepAndGet(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  // The move still counts in the Began frame; only the up is put off to the next one.
  EXPECT_EQ(t.position, Vec2(12, 14));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));

  t = StepAndGet(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, UpThenDownInOneFrameEndTheFingerBeforeItBeginsAgain) {
  Input::InjectDown(0, {10, 10});
  Step();
  Input::InjectUp(0);
  // The new down has to wait for the Ended frame, and the move after it waits too. Otherwise the
  // ended touch would show (55, 65) instead of (10, 10).
  Input::InjectDown(0, {50, 60});
  Input::InjectMove(0, {55, 65});
  Input::InjectDown(1, {300, 300});  // another finger is not held back
  Touch t = StepAndGet(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.position, Vec2(10, 10));
  ASSERT_NE(Input::FindTouch(1), nullptr);
  EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Began);

  t = StepAndGet(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, Vec2(55, 65));
  EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Stationary);
}

TEST_F(InputTest, CancelEndsTheFingerAsCanceledAndStrayEventsAreIgnored) {
  Input::InjectMove(3, {1, 1});  // never went down
  Input::InjectUp(4);
  Input::InjectDown(0, {10, 10});
  Step();
  EXPECT_EQ(Input::TouchCount(), 1);
  Input::InjectCancel(0);
  EXPECT_EQ(StepAndGet(0).phase, TouchPhase::Canceled);
  // A cancel releases the primary pointer just as an up does.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, PrimaryPointerIsDownHeldAndUpOverFramesAndKeepsItsLastPosition) {
  struct Frame {
    bool down, held, up;
  };
  std::vector<Frame> seen;
  auto record = [&] {
    // Steps before reading, so each entry describes the frame that applied the events injected
    // just before the call.
    Step();
    seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)});
  };
  record();
  Input::InjectDown(0, {40, 80});
  record();
  Input::InjectMove(0, {45, 90});
  record();
  EXPECT_EQ(Input::MousePosition(), Vec2(45, 90));
  Input::InjectUp(0);
  record();
  // One more frame without events shows that the up lasts a single frame.
  record();
  EXPECT_EQ(Input::MousePosition(), Vec2(45, 90));

  // Must stop the test on failure, because the loop below indexes the five expected entries by the
  // size of seen.
  ASSERT_EQ(seen.size(), 5u);
  const Frame expected[] = {{false, false, false}, {true, true, false}, {false, true, false},
                            {false, false, true}, {false, false, false}};
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].down, expected[i].down) << "frame " << i;
    EXPECT_EQ(seen[i].held, expected[i].held) << "frame " << i;
    EXPECT_EQ(seen[i].up, expected[i].up) << "frame " << i;
  }
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, PrimaryPointerFollowsTheLowestFingerWhenFingerZeroIsAbsent) {
  Input::InjectDown(3, {300, 300});
  // Injected after finger 3, so picking finger 2 shows that the lowest id decides and not the
  // order of arrival.
  Input::InjectDown(2, {200, 200});
  Step();
  EXPECT_EQ(Input::PrimaryFingerId(), 2);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vec2(200, 200));

  Input::InjectDown(0, {10, 10});
  Step();
  EXPECT_EQ(Input::PrimaryFingerId(), 0);
  // Finger 0 takes over in its own Began frame, so the pointer reports a down although finger 2
  // was already holding it.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vec2(10, 10));

  Input::InjectUp(0);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Finger 0 stays primary through its Ended frame. Only after that does finger 2 take over, held
  // but without a new down, since it began frames ago.
  Step();
  EXPECT_EQ(Input::PrimaryFingerId(), 2);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, OutOfRangeTouchIndexLogsAndReturnsAnEmptyTouch) {
  const Touch& t = Input::GetTouch(2);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_TRUE(log().Contains("index 2 is out of range"));
  // A bad finger id is logged at the injection itself, with no step needed.
  Input::InjectDown(-1, {0, 0});
  EXPECT_TRUE(log().Contains("finger id -1"));
}

TEST_F(InputTest, ScreenDescriptionHasDefaultsAndRejectsNonsense) {
  EXPECT_EQ(Input::ScreenSize(), Vec2(540, 1170));
  EXPECT_FLOAT_EQ(Input::Dpi(), 326);
  EXPECT_EQ(Input::SafeArea(), (Rect{0, 0, 540, 1170}));

  Input::SetScreenSize({1080, 2340});
  EXPECT_EQ(Input::SafeArea(), (Rect{0, 0, 1080, 2340}));  // follows the screen until set
  Input::SetSafeArea({0, 60, 1080, 2200});
  // One bad dimension rejects the whole size, so the height of 100 is not taken either.
  Input::SetScreenSize({0, 100});
  Input::SetDpi(-5);
  EXPECT_EQ(Input::ScreenSize(), Vec2(1080, 2340));
  EXPECT_FLOAT_EQ(Input::Dpi(), 326);
  EXPECT_EQ(Input::SafeArea(), (Rect{0, 60, 1080, 2200}));
  // One error for each rejected call, the size and the dpi; the accepted calls log none.
  EXPECT_EQ(log().Count(LogType::Error), 2);
}

// Records, per physics step, whether that step saw the primary pointer's release.
class ReleaseProbe : public Component {
public:
  // One entry per physics step, so a frame whose two steps both see the release is listed twice.
  std::vector<uint64_t> seenInFrames;

private:
  void OnFixedUpdate() override {
    if (Input::ReleasedForPhysics()) seenInFrames.push_back(Time::FrameCount());
  }
};

class ReleasedForPhysicsTest : public InputTest, public ::testing::WithParamInterface<double> {};

// For releases at many phases of the frame / step pattern, the steps that see the release are
// exactly those of the first frame, from the release frame on, that runs any physics step.
TEST_P(ReleasedForPhysicsTest, EveryReleaseIsSeenByTheStepsOfTheFirstFrameThatRunsAny) {
  SetFrameRate(GetParam());
  auto& probe = Create("probe").AddComponent<ReleaseProbe>();
  Step();
  int framesWithoutSteps = 0;
  for (int offset = 0; offset < 12; ++offset) {
    Input::InjectDown(0, {10, 10});
    // Holds for 2 to 4 frames and, with the idle frames at the end of the loop, shifts each
    // release to another point of the frame and step pattern.
    Step(2 + offset % 3);
    probe.seenInFrames.clear();
    Input::InjectUp(0);
    // The up is applied by the next step, hence the frame after the current one.
    const uint64_t releaseFrame = engine().time().frameCount + 1;

    uint64_t stepFrame = 0;
    size_t stepsInThatFrame = 0;
    // Goes on well past the first frame with a physics step, so a release seen again later would
    // add entries and fail the comparison.
    for (int i = 0; i < 20; ++i) {
      uint64_t before = engine().time().physicsStepCount;
      Step();
      uint64_t ran = engine().time().physicsStepCount - before;
      // Counts only the frames between the release and the first physics step, summed over all
      // offsets.
      if (ran == 0 && stepFrame == 0) ++framesWithoutSteps;
      if (ran > 0 && stepFrame == 0) {
        stepFrame = engine().time().frameCount;
        stepsInThatFrame = static_cast<size_t>(ran);
      }
    }
    ASSERT_NE(stepFrame, 0u);
    EXPECT_GE(stepFrame, releaseFrame);
    // The expected list is the frame number repeated once per step: two steps in frame 9 give {9,
    // 9}.
    EXPECT_EQ(probe.seenInFrames, std::vector<uint64_t>(stepsInThatFrame, stepFrame))
        << "release in frame " << releaseFrame << " at " << GetParam() << " fps";
    EXPECT_FALSE(Input::ReleasedForPhysics());
    Step(offset);
  }
  // Above 50 frames a second some frames run no physics step, and a release must have landed in
  // one for the test to mean anything. At 30 every frame runs at least one, so the count stays 0.
  if (GetParam() > 50) {
    EXPECT_GT(framesWithoutSteps, 0) << "the pattern never released in a frame without a step";
  }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ReleasedForPhysicsTest, ::testing::Values(30.0, 60.0, 144.0));

}  // namespace

TEST_F(InputTest, KeysGoDownForOneFrameAndADownUpPairInOneFrameIsNotLost) {
  Input::InjectKeyDown(KeyCode::F1);
  EXPECT_FALSE(Input::GetKey(KeyCode::F1));  // applied in the next frame's input phase
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
  EXPECT_TRUE(Input::GetKey(KeyCode::F1));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  Input::InjectKeyDown(KeyCode::F1);  // a repeat changes nothing
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F1));
  EXPECT_TRUE(Input::GetKey(KeyCode::F1));
  Input::InjectKeyUp(KeyCode::F1);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::F1));
  // In the release frame the key already reads as not held, like the pointer's button.
  EXPECT_FALSE(Input::GetKey(KeyCode::F1));

  // A quick press inside one frame: down this frame, up the next.
  Input::InjectKeyDown(KeyCode::F1);
  Input::InjectKeyUp(KeyCode::F1);
  Input::InjectKeyDown(KeyCode::Space);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
  // Keys share one queue, so a held-over event delays those behind it, even of other keys; a touch
  // delays only its own finger.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));  // waits behind the F1 up, in order
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::F1));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  Input::InjectKeyDown(KeyCode::None);
  Input::InjectKeyDown(static_cast<KeyCode>(200));  // out of range: ignored
  Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

/*
 * Checks how raw finger input becomes touch, tap, swipe, move, pinch and cursor behaviour. A test
 * injects finger positions and then steps a frame, because the handler reads input frame by frame
 * and passes it to the shared touch manager, whose events the fixture records in order. Input is
 * ignored until the handler is switched on, either directly or after a delay. The manager and the
 * cursor flag are reached through static members, so state can outlast a single handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/input/PinchDetector.h"
#include "framework/input/TouchInputHandler.h"
#include "platform/input/Input.h"
#include "testkit/EngineTest.h"

using namespace framework::input;
using platform::Input;
using platform::Vec2;

namespace {

class TouchManagerTest : public testkit::EngineTest {
protected:
  // A handler with the given settings, switched on, and a trace of the manager's events.
  TouchManager& Start(TouchManagerSettings settings = {}) {
    auto& handler = Create("touch").AddComponent<TouchInputHandler>();
    handler.Settings = std::make_shared<TouchManagerSettings>(settings);
    handler.SetActive(true);
    TouchManager& m = TouchInputHandler::TOUCH_MANAGER();
    m.OnTouchDown.Subscribe([this](const FingerTouch& f) { Note("down", f); });
    m.OnTouchUpNoDrag.Subscribe([this](const FingerTouch& f) { Note("up-no-drag", f); });
    m.OnTouchUpAfterDrag.Subscribe([this](const FingerTouch& f) { Note("up-after-drag", f); });
    m.OnTap.Subscribe([this](const FingerTouch& f) { Note("tap", f); });
    m.OnTouchUp.Subscribe([this](const FingerTouch& f) { Note("up", f); });
    m.onSwipe.Subscribe([this](const SwipeInfo& s) {
      trace.push_back("swipe");
      swipes.push_back(s);
    });
    return m;
  }
  void Note(const char* what, const FingerTouch& f) {
    trace.push_back(what);
    fingers.push_back(f);
  }
  // Finger 0 from `from` to `to` in `frames` frames, then up.
  void Drag(Vec2 from, Vec2 to, int frames) {
    Input::InjectDown(0, from);
    Step();
    for (int i = 1; i <= frames; ++i) {
      Input::InjectMove(0, from + (to - from) * (float(i) / float(frames)));
      Step();
    }
    Input::InjectUp(0);
    Step();
  }
  std::vector<std::string> trace;
  std::vector<FingerTouch> fingers;
  std::vector<SwipeInfo> swipes;
};

}  // namespace

TEST_F(TouchManagerTest, AShortTouchIsDownUpWithoutDragTapUpAndNextTapInThatOrder) {
  TouchManager& m = Start();
  // Subscribed here and not in Start, so this one-time event shows up in the trace of this test
  // alone.
  m.OnNextTap.Subscribe([this](const FingerTouch&) { trace.push_back("next-tap"); });
  Input::InjectDown(0, {100, 100});
  Step(4);  // 3 held frames: 0.05 s
  Input::InjectUp(0);
  Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"down", "up-no-drag", "tap", "up", "next-tap"}));
}

TEST_F(TouchManagerTest, ALongHoldIsNoTap) {
  Start();
  Input::InjectDown(0, {100, 100});
  Step(10);  // 9 held frames: 0.15 s
  Input::InjectUp(0);
  Step();
  // Same as the short touch except for the tap: a still finger counts as no drag however long it
  // is held.
  EXPECT_EQ(trace, (std::vector<std::string>{"down", "up-no-drag", "up"}));
}

TEST_F(TouchManagerTest, SwipesNeedLengthAndSpeed) {
  struct Case {
    float dx;
    int frames;
    bool reported;
  };
  // At 60 frames per second these are 600 px at 1200 px/s, 600 px at 500 px/s and 400 px at 2400
  // px/s. The second fails on speed, the third on length although it is the fastest.
  for (Case c : {Case{600, 30, true}, Case{600, 72, false}, Case{400, 10, false}}) {
    trace.clear();
    swipes.clear();
    // Each case needs a fresh manager and engine, or subscriptions and touches from the case
    // before would carry over. The screen size is set after the restart so that it applies to the
    // new run.
    TouchInputHandler::ResetStatics();
    RestartEngine();
    Input::SetScreenSize({1200, 1170});  // room for a 600 px flick inside the zone
    Start();
    Drag({100, 500}, {100 + c.dx, 500}, c.frames);
    ASSERT_EQ(swipes.size(), c.reported ? 1u : 0u) << c.dx << " px in " << c.frames << " frames";
    if (c.reported) {
      EXPECT_EQ(swipes[0].direction, Direction::RIGHT);
      EXPECT_NEAR(swipes[0].angle, 90, 0.01);
      EXPECT_NEAR(swipes[0].length, 600, 0.01);
    }
  }
}

TEST_F(TouchManagerTest, SwipeAnglesAreClockwiseFromUp) {
  struct Case {
    Vec2 to;
    float angle;
    Direction direction;
  };
  for (Case c : {Case{{0, 10}, 0, Direction::UP}, Case{{10, 0}, 90, Direction::RIGHT},
                 Case{{0, -10}, 180, Direction::DOWN}, Case{{-10, 0}, 270, Direction::LEFT},
                 Case{{-10, 10}, 315, Direction::UP}}) {
    SwipeInfo s;
    s.Start(0, {0, 0});
    s.End(c.to);
    EXPECT_NEAR(s.angle, c.angle, 1e-3) << c.to.x << "," << c.to.y;
    EXPECT_EQ(s.direction, c.direction);
  }
}

TEST_F(TouchManagerTest, ATouchSlidingIntoTheZoneGoesDownWhereItEnters) {
  TouchManagerSettings s;
  // The area is given in fractions of the screen, so its upper edge lies at 0.5 * 1170 = 585 px.
  // The touch at 900 and then 700 is outside; 300 is inside.
  s.touchRectArea = {0, 0, 1, 0.5f};  // lower half of 540 x 1170
  Start(s);
  Input::InjectDown(0, {100, 900});
  Step();
  Input::InjectMove(0, {100, 700});
  Step();
  EXPECT_TRUE(trace.empty());
  Input::InjectMove(0, {100, 300});
  Step();
  ASSERT_EQ(trace, (std::vector<std::string>{"down"}));
  // The start is the point of entry and not the first contact at 900, so drag and swipe lengths do
  // not include the path outside the area.
  EXPECT_EQ(fingers[0].start, Vec2(100, 300));
}

TEST_F(TouchManagerTest, ASecondFingerIsIgnoredWithOneSlot) {
  Start();
  Input::InjectDown(1, {200, 200});
  Step(2);
  Input::InjectUp(1);
  Step();
  EXPECT_TRUE(trace.empty());
}

TEST_F(TouchManagerTest, NextDownRunsOnceOnTheNextDownOnly) {
  TouchManager& m = Start();
  int calls = 0;
  m.OnNextDown.Subscribe([&](const FingerTouch&) { ++calls; });
  // Two still touches one after the other: the subscription is used up by the first, so the second
  // adds nothing.
  Drag({10, 10}, {10, 10}, 1);
  Drag({10, 10}, {10, 10}, 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(TouchManagerTest, InactiveInputSeesNothingAndATouchBeforeActivationGoesDownOnItsFirstActiveFrame) {
  auto& handler = Create("touch").AddComponent<TouchInputHandler>();
  TouchManager& m = TouchInputHandler::TOUCH_MANAGER();
  int downs = 0;
  m.OnTouchDown.Subscribe([&](const FingerTouch&) { ++downs; });
  Input::InjectDown(0, {50, 50});
  Step(2);
  EXPECT_EQ(downs, 0);
  // The finger was already down, so the press is reported late, on the first frame the handler is
  // active, and is not lost.
  handler.SetActive(true);
  Step();
  EXPECT_EQ(downs, 1);
}

TEST_F(TouchManagerTest, MoveTypesWithZeroThresholdsReportTheFirstMovement) {
  TouchManagerSettings s;
  s.useMoveType = true;
  TouchManager& m = Start(s);
  std::vector<TouchMoveType> moves;
  m.OnMove.Subscribe([&](TouchMoveType t) { moves.push_back(t); });
  Drag({300, 300}, {200, 300}, 4);
  // The finger moves left by 25 px on each of four frames, yet Left is reported once: a direction
  // that continues is not repeated.
  EXPECT_EQ(moves, (std::vector<TouchMoveType>{TouchMoveType::Left}));
  EXPECT_EQ(m.LastMoveType, TouchMoveType::Left);
}

TEST_F(TouchManagerTest, DelayedActivation) {
  auto& handler = Create("touch").AddComponent<TouchInputHandler>();
  handler.SetActiveWithDelay(true, 0.5f);
  StepSeconds(0.4);
  EXPECT_FALSE(handler.IsInputActive);
  StepSeconds(0.2);
  EXPECT_TRUE(handler.IsInputActive);
  // Off is due in 0.5 s, but the direct call that follows cancels it. Without that, input would be
  // off well before the 1 s wait ends.
  handler.SetActiveWithDelay(false, 0.5f);
  handler.SetActive(true);  // stops the pending change
  StepSeconds(1);
  EXPECT_TRUE(handler.IsInputActive);
}

TEST_F(TouchManagerTest, TwoFingerPinchAndTurn) {
  TouchManagerSettings s;
  s.overrideDoubleTouchMode = false;
  s.useTwoFingerTouch = true;
  s.MaxSimultaneousTouch = 2;
  TouchManager& m = Start(s);
  std::vector<float> pinches, turns;
  m.OnPinchHeld.Subscribe([&](float d) { pinches.push_back(d); });
  m.OnTurnHeld.Subscribe([&](float d) { turns.push_back(d); });
  Input::InjectDown(0, {100, 500});
  Input::InjectDown(1, {300, 500});
  // The first frame with both fingers sets the distance of 200 px to compare with and reports
  // nothing itself, which is why one entry is expected after the next frame.
  Step();
  Input::InjectMove(1, {400, 500});  // spread by 100 px, no turn
  Step();
  ASSERT_EQ(pinches.size(), 1u);
  EXPECT_NEAR(pinches[0], 100, 1e-3);
  EXPECT_TRUE(turns.empty());
  // Finger 1 stays 300 px from finger 0, so this step is a pure turn, from pointing right to
  // pointing up. Anticlockwise counts as positive.
  Input::InjectMove(1, {100, 800});  // now straight above finger 0: +90 degrees
  Step();
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_NEAR(turns[0], 90 * PinchDetector::pinchTurnRatio, 1e-2);
  EXPECT_TRUE(trace.empty());  // no single-finger events in two-finger mode
}

TEST_F(TouchManagerTest, CursorModeLocksTheDesktopCursorFor3DNavigationOnlyWhenEnabled) {
  TouchInputHandler::SetCursorMode(CursorMode::NAV3D);
  EXPECT_FALSE(Input::CursorLocked()) << "cursor modes are off by default";
  TouchInputHandler::USE_CURSOR_MODE = true;
  TouchInputHandler::SetCursorMode(CursorMode::NAV3D);
  EXPECT_TRUE(Input::CursorLocked());
  TouchInputHandler::SetCursorMode(CursorMode::MENU);
  EXPECT_FALSE(Input::CursorLocked());
  TouchInputHandler::SetCursorMode(CursorMode::NAV3D);
  // The cursor is locked before the flag goes off. That makes the last call meaningful: MENU would
  // release the lock if the modes were still on.
  TouchInputHandler::USE_CURSOR_MODE = false;
  TouchInputHandler::SetCursorMode(CursorMode::MENU);
  EXPECT_TRUE(Input::CursorLocked()) << "with cursor modes off the cursor is left as it is";
}

/*
 * Feeds hand-made SDL events to the desktop event handler and checks what the game sees of them:
 * touches, mouse state and application notifications. Input is read after a Step, which turns the
 * handled events into the state of that frame. Window positions run from the top left and include
 * the side bar, while game positions run from the bottom left of the game screen, so expected
 * values are shifted by 230 and flipped in y.
 */
#include "platform/desktop/DesktopEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "testkit/EngineTest.h"

namespace {

using platform::Input;
using platform::TouchPhase;
using platform::Vec2;

// Records the notifications in the order they arrive, so a test can compare the whole sequence and
// notice repeats.
class AppEvents : public platform::Component {
public:
  std::vector<std::string> seen;

private:
  void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { seen.push_back("quit"); }
};

class DesktopEventsTest : public testkit::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A wide window: the game screen is 540 x 1170 with a 230 px bar on the left.
    mapping.Update({1000, 1170}, {1000, 1170});
    // Input gets the same size as the mapping, so both use the same game pixels.
    Input::SetScreenSize(mapping.GameSize());
  }

  // SDL_Event is a union, so the fields have to be filled through the member that matches the
  // type. The position is in window pixels from the top left.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    events.Handle(e, engine());
  }
  // SDL gives finger positions as fractions of the window, not as pixels.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    events.Handle(e, engine());
  }
  void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    events.Handle(e, engine());
  }

  // Declared before the handler, which is constructed from it. SetUp updates it afterwards, and
  // the handler has to see that update.
  platform::ScreenMapping mapping;
  platform::DesktopEvents events{mapping};
};

TEST_F(DesktopEventsTest, TheLeftButtonIsFingerZeroInGamePixels) {
  Mouse(SDL_MOUSEBUTTONDOWN, 330, 170);
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // x = 330 - 230 = 100, and y = 1170 - 170 = 1000 counted from the bottom.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 1000));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  Mouse(SDL_MOUSEMOTION, 340, 200);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The pointer went 30 down in the window, which is -30 in game pixels because y points up there.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -30));

  Mouse(SDL_MOUSEBUTTONUP, 350, 200);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MousePosition(), Vec2(120, 970));
  // A released touch is still listed in the step that reports its end and is gone one step later.
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);

  // Moving without the button and touch-made mouse events do nothing.
  Mouse(SDL_MOUSEMOTION, 400, 400);
  // SDL marks mouse events it makes from touches with this id. Accepting them would count one
  // finger twice.
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 400, SDL_TOUCH_MOUSEID);
  Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(DesktopEventsTest, TouchesGetSmallFingerIdsThatAreReused) {
  Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 9002, 0.23f, 1.0f);
  Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  const platform::Touch* first = Input::FindTouch(1);
  const platform::Touch* second = Input::FindTouch(2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->position, Vec2(270, 585));
  // 0.23 of 1000 is 230, the left edge of the game screen, and 1.0 is the bottom of the window, so
  // the result is (0, 0).
  EXPECT_EQ(second->position, Vec2(0, 0));

  Finger(SDL_FINGERUP, 7001, 0.5f, 0.5f);
  // The first step reports the end of the touch and the second drops it, which frees id 1 for the
  // next finger while 9002 keeps id 2.
  Step();
  Step();
  Finger(SDL_FINGERDOWN, 5555, 0.5f, 0.0f);
  Step();
  const platform::Touch* reused = Input::FindTouch(1);
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused->position, Vec2(270, 1170));
  EXPECT_EQ(reused->phase, TouchPhase::Began);
  EXPECT_TRUE(Input::FindTouch(2));
}

TEST_F(DesktopEventsTest, WindowEventsBecomeApplicationNotifications) {
  auto& probe = Create("probe").AddComponent<AppEvents>();
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_RESTORED);
  Window(SDL_WINDOWEVENT_RESTORED);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Window(SDL_WINDOWEVENT_SIZE_CHANGED);
  EXPECT_TRUE(events.TakeResize());
  // Reading the resize flag clears it, so one change of size is reported once.
  EXPECT_FALSE(events.TakeResize());
  EXPECT_FALSE(events.QuitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  events.Handle(quit, engine());
  // A close after the quit event must not add a second "quit" to the list.
  Window(SDL_WINDOWEVENT_CLOSE);
  // Out of focus is in the background: paused until focused again, whatever the minimising did.
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"blur", "pause", "focus", "resume", "quit"}));
  EXPECT_TRUE(events.QuitRequested());
  EXPECT_TRUE(events.QuitNotified());
  EXPECT_TRUE(engine().QuitRequested());
}

}  // namespace

/*
 * Turns the platform's touches into gesture signals, with one UpdateTouch per frame. The touch
 * count picks the path: two fingers go to PinchDetector, while a single finger, or several with
 * overrideDoubleTouchMode, go through a loop that calls Down, Held and Up by touch phase. The
 * per-finger vectors are indexed by finger id and carry state from frame to frame. All fingers
 * share one swipe and one timer, restarted by each Down and finished by Up.
 */
#include "framework/input/TouchManager.h"

#include <algorithm>
#include <cmath>

#include "framework/input/PinchDetector.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UiEventSystem.h"

namespace framework::input {

using platform::Input;
using platform::TouchPhase;
using platform::Vec2;

TouchManager::TouchManager(std::shared_ptr<TouchManagerSettings> s)
    : settings(s ? std::move(s) : std::make_shared<TouchManagerSettings>()) {
  SetRectZone(settings->touchRectArea);
  // The slots are sized once, here: raising MaxSimultaneousTouch later adds none, and a negative
  // value gives zero slots.
  size_t slots = static_cast<size_t>(std::max(0, settings->MaxSimultaneousTouch));
  previousPos.assign(slots, Vec2(0));
  deltaPos.assign(slots, Vec2(0));
  startPos.assign(slots, Vec2(0));
  currentFinger.assign(slots, std::nullopt);
}

// Takes fractions of the screen and stores pixels, so a width of 0.5 on a 1920 wide screen becomes
// 960. The result fits the screen size at the time of the call.
void TouchManager::SetRectZone(const platform::Rect& r) {
  Vec2 screen = Input::ScreenSize();
  InputRect = platform::Rect{r.x * screen.x, r.y * screen.y, r.width * screen.x, r.height * screen.y};
}

bool TouchManager::IsTouchInRectZone(Vec2 p) const {
  if (!settings->useRectZone) return true;
  // With touchZoneInverse set the test flips, and touches outside the rectangle are accepted
  // instead.
  return InputRect.Contains(p) != settings->touchZoneInverse;
}

void TouchManager::ActivateMoveTypes() {
  settings->useMoveType = true;
  SetSensitivity(settings->moveTypeSensitivity);
}

void TouchManager::DeactivateMoveTypes() { settings->useMoveType = false; }

void TouchManager::SetSensitivity(float s) {
  Vec2 screen = Input::ScreenSize();
  // Higher sensitivity lowers the speed needed: 0.75 on a 1920 wide screen gives 0.25 * 1920 = 480
  // pixels per second.
  float k = 1 - std::clamp(s, 0.0f, 1.0f);
  MoveTypeTresholds = {k * screen.x, k * screen.y};
}

bool TouchManager::IsPointerOverUi() {
  int finger = Input::PrimaryFingerId();
  return platform::UiEventSystem::IsPointerOverUI(finger >= 0 ? finger : 0);
}

void TouchManager::DetectTouchState() {
  int n = Input::TouchCount();
  CurrentTouchState = n >= 2 ? TouchState::DOUBLE : (n == 1 ? TouchState::SINGLE : TouchState::NONE);
}

void TouchManager::UpdateTouch() {
  const float dt = platform::Time::DeltaTime();
  // DOUBLE is not detected afresh: the two-finger branch below holds it until at most one touch is
  // left, so lifting one finger of a pinch does not become a single touch in that same frame.
  if (CurrentTouchState != TouchState::DOUBLE) DetectTouchState();

  if (swipe.started) {
    // The time left is tested before this frame's step is taken off, and a swipe cancelled here
    // raises nothing when the finger lifts.
    if (swipeTimer <= 0) swipe.Cancel();
    else swipeTimer -= dt;
  }

  if (CurrentTouchState != TouchState::SINGLE && !settings->overrideDoubleTouchMode) {
    if (CurrentTouchState != TouchState::DOUBLE) return;
    if (settings->useTwoFingerTouch) {
      PinchDetector::CalculatePinch();
      if (PinchDetector::pinchDistanceDelta != 0) _onPinchHeld.Raise(PinchDetector::pinchDistanceDelta);
      if (PinchDetector::turnAngleDelta != 0) _onTurnHeld.Raise(PinchDetector::turnAngleDelta);
    }
    if (Input::TouchCount() <= 1) CurrentTouchState = TouchState::NONE;
    return;
  }

  const int touches = Input::TouchCount();
  if (touches == 0) return;
  const int count = std::min({Slots(), settings->MaxSimultaneousTouch, touches});
  for (int i = 0; i < count; ++i) {
    const platform::Touch& t = Input::GetTouch(i);
    const int slot = t.fingerId;
    // The finger id doubles as the slot index, so ids beyond the vectors are skipped.
    if (slot < 0 || slot >= Slots()) continue;
    const size_t s = static_cast<size_t>(slot);
    switch (t.phase) {
      case TouchPhase::Began: {
        if (!IsTouchInRectZone(t.position)) return;
        FingerTouch f;
        f.id = t.fingerId;
        f.current = f.start = f.previous = t.position;
        f.isOverUI = platform::UiEventSystem::IsPointerOverUI(t.fingerId);
        f.holdDuration = 0;
        currentFinger[s] = f;
        startPos[s] = t.position;
        Down(*currentFinger[s]);
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary: {
        if (!IsTouchInRectZone(t.position)) return;
        bool created = false;
        // A finger can get here with an empty slot, for instance after a two-finger phase, whose
        // frames return before this loop. Its Down is then raised now, ahead of Held.
        if (!currentFinger[s]) {
          FingerTouch f;
          f.id = t.fingerId;
          f.start = t.position;
          currentFinger[s] = f;
          startPos[s] = t.position;
          created = true;
        }
        FingerTouch& f = *currentFinger[s];
        f.current = t.position;
        f.previous = previousPos[s];
        f.isOverUI = platform::UiEventSystem::IsPointerOverUI(t.fingerId);
        f.holdDuration += dt;
        deltaPos[s] = f.delta();
        if (created) Down(f);
        // Tested again because currentFinger is public, and a handler run by Down may have emptied
        // the slot.
        if (currentFinger[s]) Held(*currentFinger[s]);
        break;
      }
      case TouchPhase::Ended:
        if (currentFinger[s]) Up(*currentFinger[s], slot);
        CurrentTouchState = TouchState::NONE;
        currentFinger[s].reset();
        break;
      case TouchPhase::Canceled:
        break;
    }
    previousPos[s] = t.position;
  }
}

void TouchManager::Down(FingerTouch& f) {
  FingerTouch copy = f;
  _onTouchDown.Raise(copy);
  _onNextDown.Raise(copy);
  // Rearms Held, which raises OnMove at most once between two Downs.
  oneMoveTypePerTouch = true;
  swipe.Start(f.id, f.current);
  swipeTimer = settings->swipeMaxDuration;
}

void TouchManager::Held(FingerTouch& f) {
  FingerTouch copy = f;
  _onTouchHeld.Raise(copy);
  if (settings->useMoveType && oneMoveTypePerTouch) {
    if (auto type = DetectMoveType(f.delta(), platform::Time::DeltaTime())) {
      _onMove.Raise(*type);
      LastMoveType = *type;
      oneMoveTypePerTouch = false;
    }
  }
}

std::optional<TouchMoveType> TouchManager::DetectMoveType(Vec2 d, float dt) const {
  // Without elapsed time there is no speed to compare, and the divisions below would be by zero.
  if (dt <= 0) return std::nullopt;
  float vx = d.x / dt;
  // The horizontal axis is tested first, so a diagonal move that passes both thresholds counts as
  // Left or Right.
  if (std::abs(vx) > MoveTypeTresholds.x) return vx < 0 ? TouchMoveType::Left : TouchMoveType::Right;
  float vy = d.y / dt;
  if (std::abs(vy) > MoveTypeTresholds.y) return vy < 0 ? TouchMoveType::Down : TouchMoveType::Up;
  return std::nullopt;
}

// Raises one of the two drag signals, then a tap if the hold was short enough, then the general
// up, and the swipe last. Without useDragRestriction each release counts as no drag, and a tap
// does not depend on the drag test at all.
void TouchManager::Up(FingerTouch& finger, int) {
  FingerTouch f = finger;
  Vec2 screen = Input::ScreenSize();
  Vec2 diff = f.diff();
  bool dragged = std::abs(diff.x) > settings->dragTreshold * screen.x ||
                 std::abs(diff.y) > settings->dragTreshold * screen.y;
  if (settings->useDragRestriction && dragged) _onTouchUpAfterDrag.Raise(f);
  else _onTouchUpNoDrag.Raise(f);
  if (f.holdDuration <= settings->TapTreshold) _onTap.Raise(f);
  _onTouchUp.Raise(f);
  _onNextTap.Raise(f);
  swipe.End(f.current);
  if (!swipe.cancelled && swipe.length >= settings->swipeMinLength) {
    SwipeInfo info = swipe;
    _onSwipe.Raise(info);
    _onNextSwipe.Raise(info);
  }
}

}  // namespace framework::input

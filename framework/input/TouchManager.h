#pragma once
// Gesture recognition over the platform's touches, once per frame: down, held, up (with or
// without a drag), tap, swipe, a coarse move direction, and two-finger pinch and turn.
// Positions are screen pixels from the bottom left; times are seconds of game time.

#include <memory>
#include <optional>
#include <vector>

#include "framework/input/FingerTouch.h"
#include "framework/input/SwipeInfo.h"
#include "platform/base/Signal.h"
#include "framework/input/TouchManagerSettings.h"

namespace framework::input {

enum class TouchState { NONE = 0, SINGLE = 1, DOUBLE = 2 };
enum class TouchMoveType { None = 0, Up = 1, Down = 2, Right = 3, Left = 4 };

class TouchManager {
public:
  explicit TouchManager(std::shared_ptr<TouchManagerSettings> settings);

  void UpdateTouch();
  void SetRectZone(const platform::Rect& normalised);
  bool IsTouchInRectZone(platform::Vec2 position) const;
  void ActivateMoveTypes();
  void DeactivateMoveTypes();
  void SetSensitivity(float sensitivity);
  static bool IsPointerOverUi();

  std::shared_ptr<TouchManagerSettings> settings;
  platform::Rect InputRect;
  TouchState CurrentTouchState = TouchState::NONE;
  bool oneMoveTypePerTouch = false;
  TouchMoveType LastMoveType = TouchMoveType::None;
  platform::Vec2 MoveTypeTresholds{0, 0};

  std::vector<platform::Vec2> previousPos;
  std::vector<platform::Vec2> deltaPos;
  std::vector<platform::Vec2> startPos;
  std::vector<std::optional<FingerTouch>> currentFinger;

  SwipeInfo swipe;
  float swipeTimer = 0;

  platform::Signal<TouchMoveType> OnMove;
  platform::Signal<const FingerTouch&> OnTouchDown;
  platform::Signal<const FingerTouch&> OnNextDown{platform::SignalPolicy::Once};  // the next occurrence only
  platform::Signal<const FingerTouch&> OnTouchHeld;
  platform::Signal<const FingerTouch&> OnTouchUp;
  platform::Signal<const FingerTouch&> OnTouchUpNoDrag;
  platform::Signal<const FingerTouch&> OnTouchUpAfterDrag;
  platform::Signal<const FingerTouch&> OnTap;
  platform::Signal<const FingerTouch&> OnNextTap{platform::SignalPolicy::Once};  // the next occurrence only
  platform::Signal<const SwipeInfo&> onSwipe;
  platform::Signal<const SwipeInfo&> onNextSwipe{platform::SignalPolicy::Once};  // the next occurrence only
  platform::Signal<float> OnPinchHeld;
  platform::Signal<float> OnTurnHeld;

private:
  void DetectTouchState();
  void Down(FingerTouch& f);
  void Held(FingerTouch& f);
  void Up(FingerTouch& f, int slot);
  std::optional<TouchMoveType> DetectMoveType(platform::Vec2 delta, float dt) const;
  int Slots() const { return static_cast<int>(currentFinger.size()); }
};

}  // namespace framework::input

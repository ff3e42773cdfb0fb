#pragma once
// Gesture recognition over the platform's touches, once per frame: down, held, up (with or
// without a drag), tap, swipe, a coarse move direction, and two-finger pinch and turn.
// Positions are screen pixels from the bottom left; times are seconds of game time.

#include <memory>
#include <optional>
#include <vector>

#include "framework/input/FingerTouch.h"
#include "framework/input/SwipeInfo.h"
#include "framework/input/TouchManagerSettings.h"
#include "platform/base/Signal.h"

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

  platform::Sink<TouchMoveType>& OnMove = _onMove;
  platform::Sink<const FingerTouch&>& OnTouchDown = _onTouchDown;
  platform::Sink<const FingerTouch&>& OnNextDown = _onNextDown;  // the next occurrence only
  platform::Sink<const FingerTouch&>& OnTouchHeld = _onTouchHeld;
  platform::Sink<const FingerTouch&>& OnTouchUp = _onTouchUp;
  platform::Sink<const FingerTouch&>& OnTouchUpNoDrag = _onTouchUpNoDrag;
  platform::Sink<const FingerTouch&>& OnTouchUpAfterDrag = _onTouchUpAfterDrag;
  platform::Sink<const FingerTouch&>& OnTap = _onTap;
  platform::Sink<const FingerTouch&>& OnNextTap = _onNextTap;  // the next occurrence only
  platform::Sink<const SwipeInfo&>& onSwipe = _onSwipe;
  platform::Sink<const SwipeInfo&>& onNextSwipe = _onNextSwipe;  // the next occurrence only
  platform::Sink<float>& OnPinchHeld = _onPinchHeld;
  platform::Sink<float>& OnTurnHeld = _onTurnHeld;

private:
  void DetectTouchState();
  void Down(FingerTouch& f);
  void Held(FingerTouch& f);
  void Up(FingerTouch& f, int slot);
  std::optional<TouchMoveType> DetectMoveType(platform::Vec2 delta, float dt) const;
  int Slots() const { return static_cast<int>(currentFinger.size()); }

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<TouchMoveType> _onMove;
  platform::Signal<const FingerTouch&> _onTouchDown;
  platform::Signal<const FingerTouch&> _onNextDown{platform::SignalPolicy::Once};
  platform::Signal<const FingerTouch&> _onTouchHeld;
  platform::Signal<const FingerTouch&> _onTouchUp;
  platform::Signal<const FingerTouch&> _onTouchUpNoDrag;
  platform::Signal<const FingerTouch&> _onTouchUpAfterDrag;
  platform::Signal<const FingerTouch&> _onTap;
  platform::Signal<const FingerTouch&> _onNextTap{platform::SignalPolicy::Once};
  platform::Signal<const SwipeInfo&> _onSwipe;
  platform::Signal<const SwipeInfo&> _onNextSwipe{platform::SignalPolicy::Once};
  platform::Signal<float> _onPinchHeld;
  platform::Signal<float> _onTurnHeld;
};

}  // namespace framework::input

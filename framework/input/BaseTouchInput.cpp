/*
 * Connects the component's handlers to the touch manager's events while it is enabled. The lambdas
 * capture this, so OnDisable must reset every subscription made in OnEnable; a newly added event
 * needs a line in both.
 */
#include "framework/input/BaseTouchInput.h"

#include "framework/input/TouchInputHandler.h"

namespace framework::input {

void BaseTouchInput::OnEnable() {
  TouchManager& m = TouchInputHandler::TOUCH_MANAGER();
  _down = m.OnTouchDown.Subscribe([this](const FingerTouch& f) { OnDown(f); });
  _up = m.OnTouchUp.Subscribe([this](const FingerTouch& f) { OnUp(f); });
  _tap = m.OnTap.Subscribe([this](const FingerTouch& f) { OnTap(f); });
  _held = m.OnTouchHeld.Subscribe([this](const FingerTouch& f) { OnHeld(f); });
  _swipe = m.onSwipe.Subscribe([this](const SwipeInfo& s) { OnSwipe(s); });
}

void BaseTouchInput::OnDisable() {
  _down.Reset();
  _up.Reset();
  _tap.Reset();
  _held.Reset();
  _swipe.Reset();
}

}  // namespace framework::input

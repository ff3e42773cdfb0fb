/*
 * Connects five virtual handlers to the shared touch manager on enable and removes them on
 * disable, using the subscription ids kept in between.
 */
#include "framework/input/BaseTouchInput.h"

#include "framework/input/TouchInputHandler.h"

namespace framework::input {

void BaseTouchInput::OnEnable() {
  TouchManager& m = TouchInputHandler::TOUCH_MANAGER();
  // The lambdas capture this, so they must be unsubscribed before the component is destroyed.
  _down = m.OnTouchDown.Subscribe([this](const FingerTouch& f) { OnDown(f); });
  _up = m.OnTouchUp.Subscribe([this](const FingerTouch& f) { OnUp(f); });
  _tap = m.OnTap.Subscribe([this](const FingerTouch& f) { OnTap(f); });
  _held = m.OnTouchHeld.Subscribe([this](const FingerTouch& f) { OnHeld(f); });
  _swipe = m.onSwipe.Subscribe([this](const SwipeInfo& s) { OnSwipe(s); });
}

void BaseTouchInput::OnDisable() {
  TouchManager& m = TouchInputHandler::TOUCH_MANAGER();
  m.OnTouchDown.Unsubscribe(_down);
  m.OnTouchUp.Unsubscribe(_up);
  m.OnTap.Unsubscribe(_tap);
  m.OnTouchHeld.Unsubscribe(_held);
  m.onSwipe.Unsubscribe(_swipe);
}

}  // namespace framework::input

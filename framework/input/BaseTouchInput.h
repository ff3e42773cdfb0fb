#pragma once
// A ready-made component that wires its own handlers to the touch manager's events while it
// is enabled.

#include "framework/input/TouchManager.h"
#include "platform/core/Component.h"

namespace framework::input {

class BaseTouchInput : public platform::Component {
protected:
  virtual void OnDown(const FingerTouch&) {}
  virtual void OnHeld(const FingerTouch&) {}
  virtual void OnUp(const FingerTouch&) {}
  virtual void OnTap(const FingerTouch&) {}
  virtual void OnSwipe(const SwipeInfo&) {}

private:
  void OnEnable() override;
  void OnDisable() override;
  int _down = 0, _held = 0, _up = 0, _tap = 0, _swipe = 0;
};

}  // namespace framework::input

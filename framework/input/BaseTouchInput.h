#pragma once
// A ready-made component that wires its own handlers to the touch manager's events while it
// is enabled.

#include "framework/input/TouchManager.h"
#include "platform/base/Signal.h"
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
  platform::ScopedConnection _down, _held, _up, _tap, _swipe;
};

}  // namespace framework::input

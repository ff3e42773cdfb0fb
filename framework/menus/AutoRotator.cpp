/*
 * Turns its object about a local axis from a routine, with each step's length taken from the clock
 * that _mode selects.
 */
#include "framework/menus/AutoRotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace framework::menus {

void AutoRotator::OnEnable() { Play(); }

// Its routine stops with it.
void AutoRotator::OnDisable() { _isRotating = false; }

void AutoRotator::Play() {
  // Stopped first, so a second Play does not leave two routines adding up their turns.
  StopRoutine(_rotater);
  _rotater = StartRoutine(Rotate());
}

void AutoRotator::Stop() {
  StopRoutine(_rotater);
  _isRotating = false;
}

platform::Routine AutoRotator::Rotate() {
  _isRotating = true;
  while (_isRotating) {
    float delta;
    if (_mode == Modes::FixedTime) {
      co_await platform::NextPhysicsStep{};
      delta = platform::Time::FixedDeltaTime();
    } else {
      co_await platform::NextFrame{};
      delta = _mode == Modes::Time ? platform::Time::DeltaTime() : platform::Time::UnscaledDeltaTime();
    }
    // The flag may have been cleared during the wait.
    if (!_isRotating) break;
    // At speed 90, a 0.02 s step and _invert set: 90 * 0.02 * -1 = -1.8 degrees.
    const float degrees = _angularSpeed * delta * (_invert ? -1.0f : 1.0f);
    transform().Rotate(_axis, degrees, platform::Space::Self);
  }
}

}  // namespace framework::menus

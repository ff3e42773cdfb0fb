/*
 * Flies an icon between two points in a routine, then reports and destroys it.
 */
#include "game/menus/CurrencyObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace game::presentation::Menus {

void CurrencyObject::Move(platform::Vec3 from, platform::Vec3 to, std::function<void(CurrencyObject&)> onEnd) {
  _onEnd = std::move(onEnd);
  transform().SetPosition(from);
  // An inactive object starts no routine, so it neither reports nor destroys itself.
  if (sceneObject().ActiveInHierarchy()) StartRoutine(MoveRoutine(to));
}

platform::Routine CurrencyObject::MoveRoutine(platform::Vec3 to) {
  const double began = platform::Time::time();
  const platform::Vec3 start = transform().Position();
  for (;;) {
    const double elapsed = platform::Time::time() - began;
    // Written as a negation so that zero, negative and NaN durations all go straight to the end
    // point.
    if (!(_moveDuration > 0) || elapsed >= _moveDuration) break;
    // At 0.075 s of 0.15 s the linear curve gives 0.5, halfway. The clamp stops a curve from
    // overshooting either end.
    const float progress = std::clamp(_moveCurve.Evaluate(static_cast<float>(elapsed / _moveDuration)), 0.0f, 1.0f);
    transform().SetPosition(start + (to - start) * progress);
    co_await platform::NextPhysicsStep{};
  }
  transform().SetPosition(to);
  // The callback is taken out of the member before it runs, so it cannot be called twice.
  if (auto onEnd = std::move(_onEnd)) {
    _onEnd = nullptr;
    onEnd(*this);
  }
  platform::Destroy(&sceneObject());
}

void CurrencyObject::OnDisable() {
  StopAllRoutines();
  _onEnd = nullptr;
}

void CurrencyObject::RemoveNow() { platform::Destroy(&sceneObject()); }

}  // namespace game::presentation::Menus

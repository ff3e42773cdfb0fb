/*
 * Measures real frame lengths and sets the current engine's time scale.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

double RealClock::NextFrameDelta() {
  auto now = std::chrono::steady_clock::now();
  // The first call has no earlier reading, so it yields 1/60 s.
  double d = _last ? std::chrono::duration<double>(now - *_last).count() : 1.0 / 60.0;
  _last = now;
  return std::max(d, 0.0);
}

void Time::SetTimeScale(float scale) {
  // Without a current engine the value is dropped; -2 becomes 0.
  if (Engine* e = Engine::Current()) e->time().timeScale = std::max(0.0f, scale);
}

}  // namespace platform

/*
 * Measures real frame lengths with the steady clock and gives game code static access to the
 * current engine's TimeState. With no current engine, reads come from a default idle state and a
 * new time scale is dropped.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

double RealClock::NextFrameDelta() {
  auto now = std::chrono::steady_clock::now();
  // The first call has no earlier reading to subtract, so it reports 1/60 s; later calls report
  // the time since the previous call.
  double d = _last ? std::chrono::duration<double>(now - *_last).count() : 1.0 / 60.0;
  _last = now;
  return std::max(d, 0.0);
}

namespace {
const TimeState& State() {
  static const TimeState idle{};
  Engine* e = Engine::Current();
  return e ? e->time() : idle;
}
}  // namespace

float Time::DeltaTime() {
  const TimeState& s = State();
  return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
}
float Time::UnscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::FixedDeltaTime() { return static_cast<float>(State().fixedDeltaTime); }
float Time::time() {
  const TimeState& s = State();
  return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
// Unlike time(), this stays on the frame's game time during a fixed step.
double Time::TimeAsDouble() { return State().time; }
float Time::UnscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(State().unscaledTime); }
float Time::TimeScale() { return static_cast<float>(State().timeScale); }
void Time::SetTimeScale(float scale) {
  if (Engine* e = Engine::Current()) e->time().timeScale = std::max(0.0f, scale);
}
uint64_t Time::FrameCount() { return State().frameCount; }
bool Time::InFixedStep() { return State().inFixedStep; }

}  // namespace platform

#pragma once
// The engine's clock. A Clock says how much real time the next frame covers: a virtual clock
// (tests, headless runs) gives exactly 1 / fps every frame; the real clock measures it.
// Time is the read side used by game code: game time is scaled by the time scale, real time
// is not.

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {

class Clock {
public:
  virtual ~Clock() = default;
  virtual double NextFrameDelta() = 0;
  virtual bool IsVirtual() const = 0;
};

class VirtualClock final : public Clock {
public:
  explicit VirtualClock(double framesPerSecond = 60) { SetFrameRate(framesPerSecond); }
  void SetFrameRate(double fps) { _delta = fps > 0 ? 1.0 / fps : 1.0 / 60.0; }
  double FrameDelta() const { return _delta; }
  double NextFrameDelta() override { return _delta; }
  bool IsVirtual() const override { return true; }

private:
  double _delta = 1.0 / 60.0;
};

class RealClock final : public Clock {
public:
  double NextFrameDelta() override;
  bool IsVirtual() const override { return false; }

private:
  std::optional<std::chrono::steady_clock::time_point> _last;
};

struct TimeState {
  double time = 0;               // game time since start (scaled)
  double unscaledTime = 0;       // real time since start
  double deltaTime = 0;          // scaled duration of the current frame
  double unscaledDeltaTime = 0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double timeScale = 1;
  double maximumDeltaTime = 1.0 / 3.0;  // caps the game time one frame may cover
  uint64_t frameCount = 0;
  uint64_t physicsStepCount = 0;
  bool inFixedStep = false;
};

// Read access for game code to the current engine's time (an idle clock while there is none).
// Inline: game code reads the frame's delta many times per object per frame.
class Time {
public:
  // The physics step length while inside a physics step.
  static float DeltaTime() {
    const TimeState& s = *s_state;
    return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
  }
  static float UnscaledDeltaTime() { return static_cast<float>(s_state->unscaledDeltaTime); }
  static float FixedDeltaTime() { return static_cast<float>(s_state->fixedDeltaTime); }
  static float time() {
    const TimeState& s = *s_state;
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
  }
  static double TimeAsDouble() { return s_state->time; }
  static float UnscaledTime() { return static_cast<float>(s_state->unscaledTime); }
  static float RealtimeSinceStartup() { return static_cast<float>(s_state->unscaledTime); }
  static float TimeScale() { return static_cast<float>(s_state->timeScale); }
  static void SetTimeScale(float scale);
  static uint64_t FrameCount() { return s_state->frameCount; }
  static bool InFixedStep() { return s_state->inFixedStep; }

private:
  friend class Engine;  // points s_state at the current engine's time whenever that changes
  static inline const TimeState s_idle{};
  static inline const TimeState* s_state = &s_idle;
};

}  // namespace platform

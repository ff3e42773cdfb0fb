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

// Read access for game code to the current engine's time.
class Time {
public:
  static float DeltaTime();  // the physics step length while inside a physics step
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static float time();
  static double TimeAsDouble();
  static float UnscaledTime();
  static float RealtimeSinceStartup();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static uint64_t FrameCount();
  static bool InFixedStep();
};

}  // namespace platform

#pragma once
// Holds a real-time loop to a frame rate: Wait() sleeps until one frame period has passed since
// the previous Wait() returned. A target of 0 or less does not wait. A loop that fell far
// behind (a stall, a debugger) starts afresh instead of rushing to catch up.

#include <chrono>

namespace platform {

class FramePacer {
public:
  void Wait(int framesPerSecond);

private:
  using ClockType = std::chrono::steady_clock;
  ClockType::time_point _next{};
  bool _started = false;
};

}  // namespace platform

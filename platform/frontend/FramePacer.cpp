#include "platform/frontend/FramePacer.h"

#include <thread>

namespace platform {

void FramePacer::Wait(int framesPerSecond) {
  const auto now = ClockType::now();
  if (framesPerSecond <= 0) {
    _started = false;
    return;
  }
  const auto period = std::chrono::duration_cast<ClockType::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  if (!_started || now > _next + period * 4) {
    _started = true;
    _next = now + period;
    return;
  }
  // Sleep to within a millisecond, then yield the rest away for an even beat.
  if (_next - now > std::chrono::milliseconds(1)) std::this_thread::sleep_until(_next - std::chrono::milliseconds(1));
  while (ClockType::now() < _next) std::this_thread::yield();
  _next += period;
}

}  // namespace platform

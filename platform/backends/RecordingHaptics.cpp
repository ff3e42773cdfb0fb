/*
 * Counts exact matches among the recorded preset numbers, None included.
 */
#include "platform/backends/RecordingHaptics.h"

#include <algorithm>

namespace platform {

int RecordingHaptics::Count(HapticPreset preset) const {
  return static_cast<int>(std::count(_played.begin(), _played.end(), static_cast<int>(preset)));
}

}  // namespace platform

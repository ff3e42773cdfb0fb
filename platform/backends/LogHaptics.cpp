/*
 * Compares and logs the preset as a plain int, so the number is printed beside its name.
 */
#include "platform/backends/LogHaptics.h"

#include <string>

#include "platform/base/Log.h"

namespace platform {

void LogHaptics::Play(int preset) {
  if (preset == static_cast<int>(HapticPreset::None)) return;
  Log::Debugf("[Haptics] {} ({})", HapticPresetName(preset), preset);
}

}  // namespace platform

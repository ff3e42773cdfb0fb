/*
 * Writes presets as debug lines, testing the log level first so that no string is built when debug
 * is off.
 */
#include "platform/backends/LogHaptics.h"

#include <string>

#include "platform/base/Log.h"

namespace platform {

void LogHaptics::Play(int preset) {
  if (preset == static_cast<int>(HapticPreset::None)) return;
  if (!Log::IsDebugEnabled()) return;
  Log::Debug(std::string("[Haptics] ") + HapticPresetName(preset) + " (" + std::to_string(preset) + ")");
}

}  // namespace platform

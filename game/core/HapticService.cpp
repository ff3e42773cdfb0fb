/*
 * Looks the haptics backend up at each call, keeping no pointer to it.
 */
#include "game/core/HapticService.h"

#include "platform/backends/Backends.h"

namespace game::core {

void HapticService::Vibrate(HapticPreset presetType) { platform::Backends::GetHaptics().Play(presetType); }

}  // namespace game::core

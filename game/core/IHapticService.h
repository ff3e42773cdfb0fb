#pragma once

#include "game/core/IService.h"
#include "platform/backends/Haptics.h"

namespace game::core {

using HapticPreset = platform::HapticPreset;

// Vibration by named preset.
class IHapticService : public IService {
public:
  virtual void Vibrate(HapticPreset presetType) = 0;
};

}  // namespace game::core

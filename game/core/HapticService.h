#pragma once

#include "game/core/IHapticService.h"

namespace game::core {

// Plays each preset at once on the platform's haptics backend.
class HapticService final : public IHapticService {
public:
  void Vibrate(HapticPreset presetType) override;
};

}  // namespace game::core

#pragma once
// Haptics for the desktop player, which has no vibration motor: each preset becomes a debug line
// in the log ("[Haptics] LightImpact (4)"). None writes nothing.

#include "platform/backends/Haptics.h"

namespace platform {

class LogHaptics final : public IHaptics {
public:
  using IHaptics::Play;
  void Play(int preset) override;
};

}  // namespace platform

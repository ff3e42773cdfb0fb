#pragma once
// Haptics in a browser: each preset becomes a vibration pattern for navigator.vibrate() where the
// browser has it (most phones' browsers; none on a desktop, where nothing happens). None and a
// number that names no preset play nothing. Patterns are milliseconds, on and off in turn.

#include "platform/backends/Haptics.h"

namespace platform {

class WebHaptics final : public IHaptics {
public:
  using IHaptics::Play;
  void Play(int preset) override;
  // The pattern of a preset: up to three pulses; count 0 for none.
  struct Pattern {
    int steps[5] = {};
    int count = 0;
  };
  static Pattern PatternFor(int preset);
};

}  // namespace platform

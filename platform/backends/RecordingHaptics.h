#pragma once
// Haptics for tests: remembers every preset asked for, in order, and plays nothing.

#include <vector>

#include "platform/backends/Haptics.h"

namespace platform {

class RecordingHaptics final : public IHaptics {
public:
  using IHaptics::Play;
  void Play(int preset) override { _played.push_back(preset); }

  const std::vector<int>& Played() const { return _played; }
  int Count(HapticPreset preset) const;
  void Clear() { _played.clear(); }

private:
  std::vector<int> _played;
};

}  // namespace platform

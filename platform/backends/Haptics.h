#pragma once
// Haptic feedback: a vibration preset played at once on the device.

namespace platform {

// The presets every haptics backend understands. None plays nothing.
enum class HapticPreset {
  None = -1,
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
};

// "LightImpact" for 4; "Unknown" for a number that names no preset.
const char* HapticPresetName(int preset);

class IHaptics {
public:
  virtual ~IHaptics() = default;
  // `preset` is a HapticPreset value; designer data may hold any number.
  virtual void Play(int preset) = 0;
  void Play(HapticPreset preset) { Play(static_cast<int>(preset)); }
};

}  // namespace platform

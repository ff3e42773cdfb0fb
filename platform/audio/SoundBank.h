#pragma once
// The game's sounds, rendered once: the designer data "Sounds" (assets/Sounds.json) names each
// sound, its group (effects or music), its volume, the least time between two plays of it, how
// much its pitch may vary from play to play, whether it loops, and its synthesiser layers
// (Synth.h). Sounds are looked up by name without allocating.
//
//   {"sampleRate": 44100, "voices": 8,
//    "sounds": {"shot": {"group": "effects", "volume": 0.5, "minInterval": 0.06, "pitchJitter": 0.05,
//                        "layers": [...]}}}
//
// A bad sound is named in a warning and left out; the rest still play.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/JsonRecord.h"

namespace platform::audio {

enum class AudioGroup { Effects = 0, Music = 1 };
inline constexpr int kAudioGroupCount = 2;

inline constexpr int kMinSampleRate = 8000;
inline constexpr int kMaxSampleRate = 96000;
inline constexpr int kMaxVoices = 32;
inline constexpr int kMaxSounds = 128;
// All the rendered sounds together: at most this many seconds of samples (the rest are left out).
inline constexpr double kMaxBankSeconds = 120;

struct Sound {
  std::string name;
  AudioGroup group = AudioGroup::Effects;
  float volume = 1;
  float minInterval = 0;
  float pitchJitter = 0;
  bool loop = false;
  std::vector<float> samples;
};

class SoundBank {
public:
  int sampleRate = 44100;
  int voices = 8;

  // Builds from the designer data; problems are appended to `warnings`.
  static std::shared_ptr<const SoundBank> FromJson(const json::Json& data, std::vector<std::string>& warnings);
  // The bank of the settings asset "Sounds", rendered once per content of its file; an empty
  // bank (logged) when it is missing or malformed.
  static std::shared_ptr<const SoundBank> LoadDefault();

  // The index of `name`, or -1.
  int Find(std::string_view name) const;
  const Sound& At(int index) const { return _sounds[static_cast<size_t>(index)]; }
  int Count() const { return static_cast<int>(_sounds.size()); }

private:
  std::vector<Sound> _sounds;  // sorted by name
};

}  // namespace platform::audio

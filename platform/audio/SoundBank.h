#pragma once
// The game's sounds: the designer data "Sounds" (assets/Sounds.json) names each
// sound, its group (effects or music), its volume, the least time between two plays of it, how
// much its pitch may vary from play to play, whether it loops, and its synthesiser layers
// (Synth.h). Sounds are looked up by name without allocating.
//
// A sound's length is known from its data; its samples are rendered only when something is to be
// heard or written: on first need (Samples), or ahead of time in small slices (RenderAhead, the
// long music first). A run that makes no sample (headless, nothing captured) renders none. The
// samples, once rendered, are those of a whole render, and the bank (shared by the engines of
// one process) keeps them.
//
//   {"sampleRate": 44100, "voices": 8,
//    "sounds": {"shot": {"group": "effects", "volume": 0.5, "minInterval": 0.06, "pitchJitter": 0.05,
//                        "layers": [...]}}}
//
// A bad sound is named in a warning and left out; the rest still play.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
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
  std::size_t length = 0;  // in samples, known before they are rendered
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

  // The samples of sound `index`, rendered now if they are not yet (the caller may wait for it).
  std::span<const float> Samples(int index) const;
  // Without waiting or locking (the mixer's thread): the samples if rendered, else null.
  const float* ReadySamples(int index) const;
  // About `budget` samples' worth of rendering ahead of need: the music first, then the effects.
  // False once every sound is rendered.
  bool RenderAhead(std::size_t budget) const;
  // Makes room for every sound's samples (once; rendering does it too): a caller that will need
  // samples does it before its frames run.
  void ReserveSamples() const;
  // How many sounds have their samples so far.
  int RenderedCount() const;

  SoundBank();
  ~SoundBank();

private:
  struct Pending;

  Pending& PendingOf(int index) const;
  float* Storage(const Pending& pending) const;  // under _renderMutex

  std::vector<Sound> _sounds;  // sorted by name
  std::vector<std::unique_ptr<Pending>> _pending;  // the synthesiser's part of each sound, same order
  std::vector<int> _aheadOrder;
  std::size_t _totalLength = 0;
  mutable std::mutex _renderMutex;
  // Every sound's samples side by side, made when the first is rendered.
  mutable std::unique_ptr<float[]> _storage;
};

}  // namespace platform::audio

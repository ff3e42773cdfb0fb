#pragma once
// The sound synthesiser: each sound is a few layers of designer data, rendered once to mono float
// samples. A layer plays a sequence of notes (one by default) of one waveform; every note runs
// the layer's envelope (attack, hold, release) and slides its pitch from `freq` to `freq * slide`.
//
//   {"wave": "square", "freq": 660, "slide": 0.5, "attack": 0.002, "hold": 0.03, "release": 0.08,
//    "volume": 0.4, "start": 0, "notes": [1, 1.5, 2], "noteTime": 0.09, "duty": 0.5, "lowpass": 1}
//
// `notes` are multipliers of `freq` (0 is a rest; with `noteTime` the layer lasts whole steps, so
// a looped sequence keeps its beat); `lowpass` (0..1] is a one-pole filter's
// coefficient, 1 leaving the wave as it is; noise ignores `freq` unless filtered by it. Every
// value is clamped to a sane range (named in a warning), so designer data never makes a sound
// longer than kMaxSoundSeconds or a layer of more than kMaxNotes notes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/JsonRecord.h"

namespace platform::audio {

inline constexpr float kMaxSoundSeconds = 20.0f;
inline constexpr int kMaxLayers = 8;
inline constexpr int kMaxNotes = 256;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct SynthLayer {
  Wave wave = Wave::Sine;
  float freq = 440;
  float slide = 1;
  float attack = 0.005f;
  float hold = 0.05f;
  float release = 0.1f;
  float volume = 0.5f;
  float start = 0;
  float duty = 0.5f;
  float lowpass = 1;
  std::vector<float> notes{1.0f};
  float noteTime = 0;  // 0: the envelope's length
};

struct SynthSound {
  std::vector<SynthLayer> layers;
};

// Reads one sound's layers. Problems are appended to `warnings` (prefixed by `name`); a layer with
// an unknown wave is dropped. Returns false when the sound has no usable layer.
bool ParseSynthSound(const json::Json& data, const std::string& name, SynthSound& out,
                     std::vector<std::string>& warnings);

// The number of samples the sound renders to at `sampleRate` (known without rendering it).
std::size_t SynthSoundLength(const SynthSound& sound, int sampleRate);

// Renders at `sampleRate`, within [-0.98, 0.98] (louder layers are scaled down together); `noiseSeed` makes the noise of one sound the same on every run.
std::vector<float> RenderSynthSound(const SynthSound& sound, int sampleRate, std::uint32_t noiseSeed);

// The same render, resumable: each Step does a bounded slice of the work into `out` (sized
// SynthSoundLength, all zeros at the start) and the slices together give the very samples of
// RenderSynthSound, bit for bit. The sound must outlive the render.
class SynthRender {
public:
  SynthRender(const SynthSound& sound, int sampleRate, std::uint32_t noiseSeed);
  // Up to `budget` samples' worth of work; true once `out` holds the whole sound.
  bool Step(float* out, std::size_t size, std::size_t budget);
  bool Done() const { return _stage == Stage::Done; }

private:
  enum class Stage { Notes, Peak, Scale, Done };
  const SynthSound* _sound;
  float _rate;
  std::uint32_t _noise;
  Stage _stage = Stage::Notes;
  // Where the notes stand: layer, note, and the note's own state at sample `_i`.
  std::size_t _layer = 0, _note = 0, _i = 0, _first = 0, _count = 0;
  bool _inNote = false;
  double _freq = 0, _ratio = 1;
  float _phase = 0, _filtered = 0;
  // The level pass and the scaling pass.
  std::size_t _at = 0;
  float _peak = 0;
};

}  // namespace platform::audio

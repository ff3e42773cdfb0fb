/*
 * Turns a sound's JSON layers into mono float samples. Parsing fills a SynthSound with clamped
 * values, the length follows from those values alone, and a resumable render adds the layers'
 * notes into a zeroed buffer of that length. The render then finds the loudest sample and, when it
 * is too loud, scales the whole buffer. The one-shot render drives the same stepping code as the
 * sliced one, which is why both give equal samples. Between slices all progress, the noise state
 * included, lives in the SynthRender, so the caller must pass the same buffer and size each time.
 */
#include "platform/audio/Synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::audio {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr std::size_t kPassSamplesPerUnit = 8;

bool WaveOf(const std::string& text, Wave& wave) {
  static const std::pair<const char*, Wave> kWaves[] = {
      {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
      {"saw", Wave::Saw},   {"noise", Wave::Noise}};
  for (const auto& [name, value] : kWaves)
    if (text == name) {
      wave = value;
      return true;
    }
  return false;
}

// Reads `key` as a number clamped to [lo, hi]; a value of another type or out of range is named.
void ReadClamped(const json::Json& layer, const char* key, float lo, float hi, float& field, const std::string& where,
                 std::vector<std::string>& warnings) {
  auto it = layer.find(key);
  if (it == layer.end()) return;
  if (!it->is_number()) {
    warnings.push_back(where + ": \"" + key + "\" is not a number; it keeps its default");
    return;
  }
  const double value = it->get<double>();
  if (!std::isfinite(value) || value < lo || value > hi) {
    warnings.push_back(fmt::format("{}: \"{}\" is out of its range [{:f}, {:f}]; it is clamped", where, key, lo, hi));
    field = std::isfinite(value) ? static_cast<float>(std::clamp<double>(value, lo, hi)) : field;
    return;
  }
  field = static_cast<float>(value);
}

// A xorshift generator: the same starting state gives the same sequence. The state must not be 0,
// since shifts and xors of 0 stay 0 and the output would be stuck at -1.
struct Noise {
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0, and the largest, 16777215,
    // stays just below 1.
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;  // [-1, 1)
  }
};

// `phase` is the position within one cycle, in [0, 1). The triangle starts at -1, crosses 0 at
// 0.25, peaks at 1 at 0.5 and falls back through 0 at 0.75. Noise ignores the phase and draws one
// number per call, so the number of calls decides what later notes hear.
float WaveSample(Wave wave, float phase, float duty, Noise& noise) {
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Square: return phase < duty ? 1.0f : -1.0f;
    case Wave::Triangle: return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Saw: return 2 * phase - 1;
    case Wave::Noise: return noise.Next();
  }
  return 0;
}

// `t` is in seconds from the note's start, and each stage passed is subtracted before the next is
// tested. With the defaults (0.005, 0.05, 0.1), t = 0.105 leaves 0.05 of release, so the level is
// 0.5. A release of 0 never reaches the division, as t is not below 0 there.
float Envelope(const SynthLayer& l, float t) {
  if (t < 0) return 0;
  if (t < l.attack) return l.attack > 0 ? t / l.attack : 1;
  t -= l.attack;
  if (t < l.hold) return 1;
  t -= l.hold;
  if (t < l.release) return 1 - t / l.release;
  return 0;
}

}  // namespace

bool ParseSynthSound(const json::Json& data, const std::string& name, SynthSound& out,
                     std::vector<std::string>& warnings) {
  out.layers.clear();
  auto layers = data.find("layers");
  if (layers == data.end() || !layers->is_array()) {
    warnings.push_back("sound \"" + name + "\" has no \"layers\" array");
    return false;
  }
  int index = 0;
  for (const json::Json& layer : *layers) {
    // The index counts every entry of the array, dropped ones too, so a warning points at the
    // layer's place in the data. The limit below counts only the layers kept.
    const std::string where = fmt::format("sound \"{}\" layer {}", name, index++);
    if (static_cast<int>(out.layers.size()) >= kMaxLayers) {
      warnings.push_back(fmt::format("{}: more than {} layers; the rest are dropped", where, kMaxLayers));
      break;
    }
    if (!layer.is_object()) {
      warnings.push_back(where + " is not an object; it is dropped");
      continue;
    }
    SynthLayer l;
    auto wave = layer.find("wave");
    // The order of these tests matters: the value is read as a string only once it is known to
    // exist and to be one.
    if (wave == layer.end() || !wave->is_string() || !WaveOf(wave->get<std::string>(), l.wave)) {
      warnings.push_back(where + ": \"wave\" " + (wave != layer.end() ? wave->dump() : std::string("(none)")) +
                         " is not one of sine, square, triangle, saw, noise; it is dropped");
      continue;
    }
    // `freq` has to be read before the notes, because the limit on each note is checked against
    // it.
    ReadClamped(layer, "freq", 20, 20000, l.freq, where, warnings);
    ReadClamped(layer, "slide", 0.05f, 20, l.slide, where, warnings);
    ReadClamped(layer, "attack", 0, 5, l.attack, where, warnings);
    ReadClamped(layer, "hold", 0, 10, l.hold, where, warnings);
    ReadClamped(layer, "release", 0, 10, l.release, where, warnings);
    ReadClamped(layer, "volume", 0, 2, l.volume, where, warnings);
    ReadClamped(layer, "start", 0, 10, l.start, where, warnings);
    ReadClamped(layer, "duty", 0.05f, 0.95f, l.duty, where, warnings);
    ReadClamped(layer, "lowpass", 0.001f, 1, l.lowpass, where, warnings);
    ReadClamped(layer, "noteTime", 0, 10, l.noteTime, where, warnings);
    if (auto notes = layer.find("notes"); notes != layer.end()) {
      if (!notes->is_array() || notes->empty()) {
        warnings.push_back(where + ": \"notes\" is not a list of numbers; one note is played");
      } else {
        l.notes.clear();
        for (const json::Json& n : *notes) {
          if (static_cast<int>(l.notes.size()) >= kMaxNotes) {
            warnings.push_back(fmt::format("{}: more than {} notes; the rest are dropped", where, kMaxNotes));
            break;
          }
          // Anything that is not a number becomes -1, which fails the range check below and so
          // shares its warning. At 440 Hz a note of 40 passes (17600 Hz) and one of 50 does not
          // (22000 Hz).
          const double v = n.is_number() ? n.get<double>() : -1;
          if (!std::isfinite(v) || v < 0 || v * l.freq > 20000) {
            warnings.push_back(where + ": a note is not a multiplier from 0 to 20000 Hz; it is a rest");
            // A rest is stored rather than skipped, so the notes after it keep their places in
            // time.
            l.notes.push_back(0);
          } else {
            l.notes.push_back(static_cast<float>(v));
          }
        }
      }
    }
    out.layers.push_back(std::move(l));
  }
  if (out.layers.empty()) warnings.push_back("sound \"" + name + "\" has no usable layer");
  return !out.layers.empty();
}

std::size_t SynthSoundLength(const SynthSound& sound, int sampleRate) {
  const float rate = static_cast<float>(std::max(sampleRate, 1));
  float length = 0;
  for (const SynthLayer& l : sound.layers) {
    const float envelope = l.attack + l.hold + l.release;
    const float step = l.noteTime > 0 ? l.noteTime : envelope;
    // A sequence of notes lasts whole steps, so a loop of them keeps its beat.
    const float notes = static_cast<float>(l.notes.size());
    // The first term ends with the last note's envelope, the second with its step. Three notes
    // with a step of 0.09 and an envelope of 0.112 last max(0.292, 0.27) = 0.292 s; with an
    // envelope of 0.05 they last max(0.23, 0.27) = 0.27 s.
    length = std::max(length, l.start + std::max(step * (notes - 1) + envelope, l.noteTime > 0 ? step * notes : 0.0f));
  }
  // Notes that would sound past this cap are cut by the buffer's size in Step.
  length = std::min(length, kMaxSoundSeconds);
  return static_cast<std::size_t>(std::ceil(length * rate));
}

std::vector<float> RenderSynthSound(const SynthSound& sound, int sampleRate, std::uint32_t noiseSeed) {
  std::vector<float> out(SynthSoundLength(sound, sampleRate), 0.0f);
  SynthRender render(sound, sampleRate, noiseSeed);
  while (!render.Step(out.data(), out.size(), SIZE_MAX)) {
  }
  return out;
}

// Only a pointer to the sound is kept. A seed of 0 is replaced because the noise generator cannot
// leave that state.
SynthRender::SynthRender(const SynthSound& sound, int sampleRate, std::uint32_t noiseSeed)
    : _sound(&sound), _rate(static_cast<float>(std::max(sampleRate, 1))), _noise(noiseSeed ? noiseSeed : 0x9e3779b9u) {}

// Runs the stages in order, and one call may pass through several if the budget lasts. Only
// rendered samples use up budget in the notes stage; rests and moves to the next note or layer are
// free. A budget that runs out on the very last note sample leaves the change of stage to the next
// call.
bool SynthRender::Step(float* out, std::size_t size, std::size_t budget) {
  Noise noise{_noise};
  const float rate = _rate;
  // Every layer adds its notes in turn, each note sample by sample: the order of the additions
  // (and of the noise drawn) is that of one whole render wherever a slice stops.
  while (_stage == Stage::Notes && budget > 0) {
    if (_layer >= _sound->layers.size()) {
      _stage = Stage::Peak;
      break;
    }
    const SynthLayer& l = _sound->layers[_layer];
    if (_note >= l.notes.size()) {
      ++_layer;
      _note = 0;
      continue;
    }
    if (!_inNote) {
      if (l.notes[_note] <= 0) {
        ++_note;
        continue;
      }
      const float envelope = l.attack + l.hold + l.release;
      const float step = l.noteTime > 0 ? l.noteTime : envelope;
      const float noteStart = l.start + step * static_cast<float>(_note);
      _first = static_cast<std::size_t>(noteStart * rate);
      _count = static_cast<std::size_t>(envelope * rate);
      // An exponential slide, even in pitch: the frequency is multiplied by the same ratio each sample.
      _freq = l.freq * l.notes[_note];
      // The ratio is the slide's `_count`-th root, so the whole note multiplies the frequency by
      // `slide`. A slide of 0.5 over 4800 samples has the pitch at about 0.707 of its start after
      // 2400. The test of `_count` avoids dividing by 0.
      _ratio = _count > 0 && l.slide != 1 ? std::pow(static_cast<double>(l.slide), 1.0 / _count) : 1.0;
      // Each note starts its wave at phase 0 and its filter from silence, so nothing carries over
      // from the note before.
      _phase = 0;
      _filtered = 0;
      _i = 0;
      _inNote = true;
    }
    std::size_t i = _i;
    double freq = _freq;
    float phase = _phase, filtered = _filtered;
    // Three things stop this loop: the note's end, the buffer's end and the budget. The first two
    // finish the note; after the third the saved state lets the next call go on at sample `i`.
    for (; i < _count && _first + i < size && budget > 0; ++i, freq *= _ratio, --budget) {
      const float t = static_cast<float>(i) / rate;
      float s = WaveSample(l.wave, phase, l.duty, noise);
      // Moves the filter a share of the way to the new sample: at 0.5, a steady input of 1 gives
      // 0.5, 0.75, 0.875.
      filtered += l.lowpass * (s - filtered);
      out[_first + i] += filtered * l.volume * Envelope(l, t);
      phase += static_cast<float>(freq / rate);
      // Wrapping keeps the phase in the [0, 1) that WaveSample expects, and keeps it small enough
      // for a float to add tiny steps precisely.
      phase -= std::floor(phase);
    }
    _i = i;
    _freq = freq;
    _phase = phase;
    _filtered = filtered;
    // Tests the position, not the budget, so a note whose last sample used the last of the budget
    // still counts as finished.
    if (i >= _count || _first + i >= size) {
      _inNote = false;
      ++_note;
    }
  }
  _noise = noise.state;
  // Layers may add up beyond full scale: such a sound is brought down to just under it. A sample
  // of these passes costs a fraction of one of a note: it counts as an eighth of the budget.
  std::size_t pass = budget > SIZE_MAX / kPassSamplesPerUnit ? SIZE_MAX : budget * kPassSamplesPerUnit;
  if (_stage == Stage::Peak) {
    const std::size_t end = _at + std::min(pass, size - _at);
    pass -= end - _at;
    for (; _at < end; ++_at) _peak = std::max(_peak, std::abs(out[_at]));
    if (_at == size) {
      // The scaling pass walks the buffer again from the front, so the position goes back to 0.
      _at = 0;
      _stage = _peak > 0.98f ? Stage::Scale : Stage::Done;
    }
  }
  if (_stage == Stage::Scale) {
    const std::size_t end = _at + std::min(pass, size - _at);
    // The peak is final by now, so every slice uses the same factor: a peak of 1.4 gives 0.7.
    // `_at` ensures that no sample is scaled twice.
    for (; _at < end; ++_at) out[_at] *= 0.98f / _peak;
    if (_at == size) _stage = Stage::Done;
  }
  return _stage == Stage::Done;
}

}  // namespace platform::audio

#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {
constexpr float kKnee = 0.8f;
}

void Mixer::SetSamplesNeeded(bool needed) {
  _samplesNeeded = needed;
  if (!needed) return;
  _bank->ReserveSamples();
  for (int i = 0; i < _bank->Count(); ++i)
    if (_posted[static_cast<size_t>(i)]) _bank->Samples(i);
}

void Mixer::Prepare(int sound) {
  _posted[static_cast<size_t>(sound)] = true;
  if (_samplesNeeded) _bank->Samples(sound);
}

Mixer::Mixer(std::shared_ptr<const SoundBank> bank, std::uint32_t seed)
    : _bank(bank ? std::move(bank) : std::make_shared<SoundBank>()),
      _voiceCap(std::clamp(_bank->voices, 1, kMaxVoices)) {
  _lastPlayed.fill(-1e9);
  for (auto& g : _gain) g.store(1.0f);
  Reseed(seed);
}

void Mixer::Reseed(std::uint32_t seed) {
  // A fixed odd mix of the seed: seed 0 is a valid state too.
  _random = (seed ^ 0x6d2b79f5u) * 2654435761u | 1u;
}

float Mixer::NextRandom() {
  _random ^= _random << 13;
  _random ^= _random >> 17;
  _random ^= _random << 5;
  return static_cast<float>(_random >> 8) / 8388608.0f - 1.0f;
}

bool Mixer::Post(const Command& command) {
  const std::uint32_t head = _head.load(std::memory_order_relaxed);
  if (head - _tail.load(std::memory_order_acquire) >= kRingSize) return false;
  _ring[head % kRingSize] = command;
  _head.store(head + 1, std::memory_order_release);
  return true;
}

bool Mixer::Play(int sound, double now) {
  if (sound < 0 || sound >= _bank->Count()) return false;
  const Sound& s = _bank->At(sound);
  if (!_enabled[static_cast<size_t>(s.group)]) return false;
  double& last = _lastPlayed[static_cast<size_t>(sound)];
  // A microsecond's grace: an interval of 0.05 (a float) is met by plays 50 ms apart on a double clock.
  if (now - last + 1e-6 < s.minInterval) return false;
  Command command;
  command.sound = sound;
  // The variation is drawn for every play, so it does not depend on whether the previous one was heard.
  command.rate = std::pow(2.0f, s.pitchJitter * NextRandom());
  if (_head.load(std::memory_order_relaxed) - _tail.load(std::memory_order_acquire) >= kRingSize) return false;
  Prepare(sound);
  if (!Post(command)) return false;
  last = now;
  return true;
}

void Mixer::SetMusic(int sound) {
  Command command;
  command.sound = sound >= 0 && sound < _bank->Count() ? sound : -1;
  command.music = true;
  if (command.sound >= 0) Prepare(command.sound);
  Post(command);
}

void Mixer::SetGroupEnabled(AudioGroup group, bool enabled) {
  _enabled[static_cast<size_t>(group)] = enabled;
  SetGroupVolume(group, enabled ? 1.0f : 0.0f);
}

void Mixer::SetGroupVolume(AudioGroup group, float volume) {
  _gain[static_cast<size_t>(group)].store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

void Mixer::Start(const Command& command) {
  if (command.music) {
    if (command.sound >= 0 && command.sound == _music.sound) return;  // already playing: it goes on
    _music = Voice{};
    _music.sound = command.sound;
    return;
  }
  Voice* slot = nullptr;
  for (int i = 0; i < _voiceCap; ++i) {
    Voice& v = _voices[static_cast<size_t>(i)];
    if (v.sound < 0) {
      slot = &v;
      break;
    }
    if (!slot || v.startedAt < slot->startedAt) slot = &v;
  }
  *slot = Voice{command.sound, 0.0, command.rate, ++_started};
}

void Mixer::TakeCommands() {
  const std::uint32_t head = _head.load(std::memory_order_acquire);
  std::uint32_t tail = _tail.load(std::memory_order_relaxed);
  for (; tail != head; ++tail) Start(_ring[tail % kRingSize]);
  _tail.store(tail, std::memory_order_release);
}

namespace {
// Moves a voice on by `frames` as mixing would, without its samples.
template <class Voice>
void AdvanceVoice(Voice& v, const Sound& s, int frames) {
  if (v.sound < 0 || frames <= 0) return;
  const double n = static_cast<double>(s.length);
  // As Mix: a voice ends once its position passes the last sample.
  const double last = v.position + v.rate * (frames - 1);
  if (last >= n && !s.loop) {
    v.sound = -1;
    return;
  }
  v.position += v.rate * frames;
  if (s.loop && v.position >= n) v.position = std::fmod(v.position, n);  // below n, fmod is the identity
}
}  // namespace

void Mixer::Advance(int frames) {
  TakeCommands();
  const auto advance = [&](Voice& v) {
    if (v.sound >= 0) AdvanceVoice(v, _bank->At(v.sound), frames);
  };
  int active = 0;
  for (int i = 0; i < _voiceCap; ++i) {
    Voice& v = _voices[static_cast<size_t>(i)];
    active += v.sound >= 0;
    advance(v);
  }
  advance(_music);
  _activeVoices.store(active, std::memory_order_relaxed);
  if (active > _peakVoices.load(std::memory_order_relaxed)) _peakVoices.store(active, std::memory_order_relaxed);
}

void Mixer::Mix(float* out, int frames) {
  TakeCommands();

  std::fill(out, out + std::max(frames, 0), 0.0f);
  const float gains[kAudioGroupCount] = {_gain[0].load(std::memory_order_relaxed),
                                         _gain[1].load(std::memory_order_relaxed)};
  const auto play = [&](Voice& v) {
    if (v.sound < 0) return;
    const Sound& s = _bank->At(v.sound);
    const float* samples = _bank->ReadySamples(v.sound);
    if (!samples) {
      // Not rendered: only a sound started while no sample was needed (the game side renders
      // every sound it posts once they are). It goes on unheard rather than stall this thread.
      AdvanceVoice(v, s, frames);
      return;
    }
    const float gain = s.volume * gains[static_cast<size_t>(s.group)];
    const size_t n = s.length;
    for (int i = 0; i < frames; ++i) {
      if (v.position >= static_cast<double>(n)) {
        if (!s.loop) {
          v.sound = -1;
          return;
        }
        v.position -= static_cast<double>(n);
      }
      const size_t at = static_cast<size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(at));
      const float a = samples[at];
      const float b = at + 1 < n ? samples[at + 1] : (s.loop ? samples[0] : 0.0f);
      out[i] += (a + (b - a) * frac) * gain;
      v.position += v.rate;
    }
  };
  int active = 0;
  for (int i = 0; i < _voiceCap; ++i) {
    Voice& v = _voices[static_cast<size_t>(i)];
    active += v.sound >= 0;
    play(v);
  }
  play(_music);
  // A soft knee above 0.8: a crowd of voices is squeezed under full scale instead of clipping.
  for (int i = 0; i < frames; ++i) {
    const float x = out[i], m = std::abs(x);
    if (m > kKnee) out[i] = std::copysign(kKnee + (1 - kKnee) * std::tanh((m - kKnee) / (1 - kKnee)), x);
  }
  _activeVoices.store(active, std::memory_order_relaxed);
  if (active > _peakVoices.load(std::memory_order_relaxed)) _peakVoices.store(active, std::memory_order_relaxed);
}

}  // namespace platform::audio

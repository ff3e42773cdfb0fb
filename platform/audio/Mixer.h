#pragma once
// The mixer: a fixed set of voices over a rendered sound bank, mixed to mono float samples.
//
// Two sides. The game's side (one thread: the frame's) asks for sounds with Play: it applies
// each sound's least interval between plays and a muted group there, draws the slight pitch
// change of a repeated sound from the mixer's own random source (seeded by the run, never the
// game's sequence, so sound never changes play), and posts a command to a fixed ring. The output
// side (the audio device's thread, or the frame's on the null device) runs Mix: it takes the
// posted commands, starts voices (when every voice is busy the one that has played longest gives
// way), and adds the voices up. Mix allocates nothing and takes no lock; group volumes are
// atomics, so a muted group falls silent within one block. The music voice is apart from the
// effect voices and loops.
//
// The mixer makes samples only from rendered sounds. While samples are needed (so from the start;
// the engine's audio says otherwise until a device or a capture is attached), the game side has
// a sound rendered before it posts it; Advance needs only the sounds' lengths, so a run that
// makes no sample renders nothing.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio/SoundBank.h"

namespace platform::audio {

class Mixer {
public:
  explicit Mixer(std::shared_ptr<const SoundBank> bank, std::uint32_t seed = 0);

  const SoundBank& bank() const { return *_bank; }
  int VoiceCap() const { return _voiceCap; }

  // Game side. `now` is the caller's clock in seconds. False when refused: an unknown index, a
  // muted group, a play within the sound's least interval of the last one, or a full ring.
  bool Play(int sound, double now);
  // Starts (or changes) the looping music; -1 stops it.
  void SetMusic(int sound);
  void SetGroupEnabled(AudioGroup group, bool enabled);
  bool GroupEnabled(AudioGroup group) const { return _enabled[static_cast<size_t>(group)]; }
  void SetGroupVolume(AudioGroup group, float volume);
  void Reseed(std::uint32_t seed);
  // Game side: from now on every sound posted is rendered first (and so is every sound posted
  // before, which may still be playing).
  void SetSamplesNeeded(bool needed);
  bool SamplesNeeded() const { return _samplesNeeded; }

  // Output side: writes `frames` mono samples in (-1, 1); above 0.8 a soft knee keeps many voices
  // at once from clipping.
  void Mix(float* out, int frames);
  // Output side, when nobody listens: moves every voice on by `frames` as Mix would, without
  // making the samples (a headless run that writes no sound file).
  void Advance(int frames);
  // Effect voices playing after the last Mix, and the most there ever were at once.
  int ActiveVoices() const { return _activeVoices.load(std::memory_order_relaxed); }
  int PeakVoices() const { return _peakVoices.load(std::memory_order_relaxed); }

private:
  struct Command {
    int sound = -1;  // -1 with music: stop the music
    float rate = 1;
    bool music = false;
  };
  struct Voice {
    int sound = -1;
    double position = 0;
    float rate = 1;
    std::uint64_t startedAt = 0;
  };
  static constexpr std::uint32_t kRingSize = 256;

  bool Post(const Command& command);
  void Prepare(int sound);
  void TakeCommands();
  void Start(const Command& command);
  float NextRandom();  // [-1, 1]

  std::shared_ptr<const SoundBank> _bank;
  int _voiceCap;
  // Game side.
  std::array<bool, kAudioGroupCount> _enabled{true, true};
  std::array<double, kMaxSounds> _lastPlayed{};
  std::uint32_t _random = 1;
  bool _samplesNeeded = true;
  std::array<bool, kMaxSounds> _posted{};
  // Shared.
  std::array<Command, kRingSize> _ring{};
  std::atomic<std::uint32_t> _head{0};  // written by the game side
  std::atomic<std::uint32_t> _tail{0};  // written by the output side
  std::array<std::atomic<float>, kAudioGroupCount> _gain{};
  std::atomic<int> _activeVoices{0};
  std::atomic<int> _peakVoices{0};
  // Output side.
  std::array<Voice, kMaxVoices> _voices{};
  Voice _music;
  std::uint64_t _started = 0;
};

}  // namespace platform::audio

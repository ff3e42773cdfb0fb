#pragma once
// The audio of one engine: the sound bank of the designer data, the mixer, and where the mix goes.
//
// Game code asks for sounds by name (Play); every request is reported on onPlay with the frame it
// came in and whether the mixer took it. Without an attached device (headless runs, tests, a
// machine with no sound card) the mix is made on the engine's clock at the end of every frame:
// exactly the frame's real-time length in samples, so the same seed and input give the same
// samples (while no file is written, the voices only move on, with no sample made, and no sound is
// rendered: the bank renders a sound only once its samples are needed). An attached device (AudioDevice) pulls the mix from its own thread instead, through
// MixForDevice. Either way CaptureTo writes what is mixed to a WAV file.

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/WavWriter.h"
#include "platform/base/Signal.h"
#include "platform/core/Engine.h"

namespace platform::audio {

// A sound device that pulls the mix (through Audio::MixForDevice) from its own thread until it
// is destroyed. While it is not live (a browser's audio before the first touch, or suspended), the
// mix runs on the game clock as without a device, so the sounds asked for meanwhile do not pile up.
class AudioDevice {
public:
  virtual ~AudioDevice() = default;
  virtual bool Live() const { return true; }
};

struct SoundPlay {
  std::string_view name;
  std::uint64_t frame = 0;
  bool accepted = false;
};

class Audio final : public EngineModule {
public:
  static constexpr ModuleOrder kOrder = ModuleOrder::Audio;
  explicit Audio(Engine& engine, std::shared_ptr<const SoundBank> bank = nullptr);
  ~Audio() override;

  // The current engine's audio, made on first use with the designer data's sounds.
  static Audio& Get();
  static Audio* Current();

  // False for an unknown name (logged once per name) and for a request the mixer refuses.
  bool Play(std::string_view name);
  void PlayMusic(std::string_view name);
  void StopMusic();
  void SetGroupEnabled(AudioGroup group, bool enabled);
  bool GroupEnabled(AudioGroup group) const { return _mixer.GroupEnabled(group); }
  // Seeds the pitch variation of repeated sounds.
  void SetSeed(std::uint32_t seed) { _mixer.Reseed(seed); }

  // From now on, what is mixed also goes to `path` (a mono 16-bit WAV file).
  bool CaptureTo(const std::filesystem::path& path, std::string* error);
  void FinishCapture();

  void AttachDevice(std::unique_ptr<AudioDevice> device);
  bool HasDevice() const { return _device != nullptr; }
  // The device's thread: the next `frames` samples of the mix.
  void MixForDevice(float* out, int frames);

  int SampleRate() const { return _mixer.bank().sampleRate; }
  Mixer& mixer() { return _mixer; }
  Sink<const SoundPlay&>& onPlay = _onPlay;

  void OnRender() override;
  void OnShutdown() override;

private:
  void DrainCapture();

  Engine& _engine;
  Mixer _mixer;
  std::unique_ptr<AudioDevice> _device;
  double _pendingFrames = 0;
  // Samples' worth of synthesis a frame spends on sounds not yet played (about a third of a
  // millisecond): the music, played once a level is ready, is done within its first 40 frames.
  static constexpr std::size_t kRenderAheadSlice = 16384;
  bool _renderingAhead = true;
  std::uint64_t _framesMixed = 0;
  std::array<float, 1024> _block{};
  WavWriter _capture;
  std::atomic<bool> _capturing{false};
  // What the device mixed, waiting for the frame's thread to write it.
  static constexpr std::uint32_t kCaptureRing = 1u << 17;
  std::unique_ptr<std::array<float, kCaptureRing>> _captureRing;
  std::atomic<std::uint32_t> _captureHead{0}, _captureTail{0};
  std::vector<std::string> _unknownLogged;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  Signal<const SoundPlay&> _onPlay;
};

}  // namespace platform::audio

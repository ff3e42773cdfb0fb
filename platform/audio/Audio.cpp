/*
 * Passes sound requests by name to the mixer and takes the mix to one of two outlets. A live
 * device pulls blocks from its own thread through MixForDevice; otherwise OnRender moves the mix
 * on by the engine's unscaled time. A capture follows the same split: on the clock, samples go
 * straight to the file, while the device's thread only puts them in a ring that DrainCapture
 * empties into the file on the frame's thread.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace platform::audio {

Audio::Audio(Engine& engine, std::shared_ptr<const SoundBank> bank)
    : _engine(engine), _mixer(bank ? std::move(bank) : SoundBank::LoadDefault()) {
  _mixer.SetSamplesNeeded(false);  // until a device or a capture takes the mix
}

// Members are destroyed in reverse order, which would take the capture ring away before the
// device; the explicit reset stops the device's thread while the ring still exists.
Audio::~Audio() {
  _device.reset();  // its thread stops before the mixer goes
  _capture.Close();
}

Audio& Audio::Get() { return Engine::CurrentModule<Audio>(); }

Audio* Audio::Current() { return Engine::FindCurrentModule<Audio>(); }

bool Audio::Play(std::string_view name) {
  const int index = _mixer.bank().Find(name);
  if (index < 0) {
    if (std::find(_unknownLogged.begin(), _unknownLogged.end(), name) == _unknownLogged.end()) {
      _unknownLogged.emplace_back(name);
      Log::Warning("[Audio] There is no sound named \"" + std::string(name) + "\"");
    }
    return false;
  }
  const bool accepted = _mixer.Play(index, _engine.time().unscaledTime);
  if (onPlay.HasSubscribers()) _onPlay.Raise(SoundPlay{_mixer.bank().At(index).name, _engine.time().frameCount, accepted});
  return accepted;
}

void Audio::PlayMusic(std::string_view name) {
  const int index = _mixer.bank().Find(name);
  if (index < 0) {
    Log::Warning("[Audio] There is no music named \"" + std::string(name) + "\"");
    return;
  }
  _mixer.SetMusic(index);
}

void Audio::StopMusic() { _mixer.SetMusic(-1); }

void Audio::SetGroupEnabled(AudioGroup group, bool enabled) { _mixer.SetGroupEnabled(group, enabled); }

bool Audio::CaptureTo(const std::filesystem::path& path, std::string* error) {
  _capturing.store(false);
  if (!_captureRing) _captureRing = std::make_unique<std::array<float, kCaptureRing>>();
  if (!_capture.Open(path, SampleRate(), error)) return false;
  _captureTail.store(_captureHead.load());
  _mixer.SetSamplesNeeded(true);
  // Set last: a device thread that sees the flag also sees the ring and the tail set above.
  _capturing.store(true);
  return true;
}

void Audio::FinishCapture() {
  if (!_capturing.exchange(false)) return;
  DrainCapture();
  _capture.Close();
  _mixer.SetSamplesNeeded(_device != nullptr);
}

void Audio::AttachDevice(std::unique_ptr<AudioDevice> device) {
  _device = std::move(device);
  _mixer.SetSamplesNeeded(_device != nullptr || _capturing.load());
}

void Audio::MixForDevice(float* out, int frames) {
  _mixer.Mix(out, frames);
  if (!_capturing.load(std::memory_order_acquire)) return;
  std::uint32_t head = _captureHead.load(std::memory_order_relaxed);
  const std::uint32_t tail = _captureTail.load(std::memory_order_acquire);
  // Head and tail are never reduced, so head - tail is the number of waiting samples even after
  // the 32-bit counters wrap. When the ring is full, the rest of the block is left out of the file
  // but still reaches the device.
  for (int i = 0; i < frames && head - tail < kCaptureRing; ++i, ++head) (*_captureRing)[head % kCaptureRing] = out[i];
  _captureHead.store(head, std::memory_order_release);
}

void Audio::DrainCapture() {
  if (!_captureRing) return;
  const std::uint32_t head = _captureHead.load(std::memory_order_acquire);
  std::uint32_t tail = _captureTail.load(std::memory_order_relaxed);
  while (tail != head) {
    const std::uint32_t at = tail % kCaptureRing;
    // Stops at the end of the array, so a wrapped range takes two writes: tail 131000 and head
    // 131172 give 72 samples, then 100 from the start.
    const std::uint32_t n = std::min(head - tail, kCaptureRing - at);
    _capture.Write(_captureRing->data() + at, static_cast<int>(n));
    tail += n;
  }
  _captureTail.store(tail, std::memory_order_release);
}

void Audio::OnRender() {
  // While samples are made, the sounds not yet asked for are rendered a slice a frame, so that
  // their first play does not hold the frame up; the first frame renders only what it plays.
  if (_renderingAhead && _mixer.SamplesNeeded() && _framesMixed++ > 0) _renderingAhead = _mixer.bank().RenderAhead(kRenderAheadSlice);
  if (_device && _device->Live()) {
    if (_capturing.load()) DrainCapture();
    return;
  }
  // The null device: this frame's length of real time, in whole samples.
  _pendingFrames += _engine.time().unscaledDeltaTime * SampleRate();
  // The fraction is carried over, so rounding does not add up: at 44100 Hz, frames of 16 ms are
  // 705.6 samples each and give 705, then 706.
  int frames = static_cast<int>(std::floor(_pendingFrames));
  _pendingFrames -= frames;
  const bool capturing = _capturing.load();
  if (!capturing) {
    _mixer.Advance(frames);  // nobody listens: the voices move on, no sample is made
    return;
  }
  while (frames > 0) {
    const int n = std::min(frames, static_cast<int>(_block.size()));
    _mixer.Mix(_block.data(), n);
    _capture.Write(_block.data(), n);
    frames -= n;
  }
}

// The device goes first, so its thread adds nothing to the ring while FinishCapture drains it for
// the last time.
void Audio::OnShutdown() {
  _device.reset();
  FinishCapture();
}

}  // namespace platform::audio

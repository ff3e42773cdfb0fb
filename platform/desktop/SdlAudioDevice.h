#pragma once
// The window's sound: SDL2's audio device pulling the mix of an Audio from SDL's audio thread
// (mono float samples at the bank's rate; SDL converts to what the card takes).

#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace platform {

class SdlAudioDevice final : public audio::AudioDevice {
public:
  // Null (and why in `error`) when no sound device opens; the audio then mixes on the game clock.
  static std::unique_ptr<SdlAudioDevice> Open(audio::Audio& audio, std::string* error);
  ~SdlAudioDevice() override;

private:
  SdlAudioDevice(audio::Audio& audio) : _audio(audio) {}
  static void Callback(void* user, unsigned char* stream, int bytes);

  audio::Audio& _audio;
  unsigned _device = 0;
  bool _initialisedSubsystem = false;
};

}  // namespace platform

#include "platform/desktop/SdlAudioDevice.h"

#include <SDL.h>

namespace platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(audio::Audio& audio, std::string* error) {
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(audio));
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = SDL_GetError();
      return nullptr;
    }
    device->_initialisedSubsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = audio.SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  device->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->_device == 0) {
    if (error) *error = SDL_GetError();
    return nullptr;  // the destructor lets the subsystem go
  }
  SDL_PauseAudioDevice(device->_device, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (_device != 0) SDL_CloseAudioDevice(_device);  // waits for a callback in progress
  if (_initialisedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* user, unsigned char* stream, int bytes) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  self->_audio.MixForDevice(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace platform

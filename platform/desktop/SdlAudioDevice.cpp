#include "platform/desktop/SdlAudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

namespace platform {
namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA writes a screen of its own errors to stderr before SDL
// reports the failure (which the caller says in one line). When SDL is going to use ALSA, its
// library gets a handler that drops them; SDL opens the same, already loaded library.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaMessage);
}

class SdlAudioDevice final : public audio::AudioDevice {
public:
  explicit SdlAudioDevice(audio::Audio& audio) : _audio(audio) {}
  ~SdlAudioDevice() override;
  static void Callback(void* user, unsigned char* stream, int bytes);

  audio::Audio& _audio;
  unsigned _device = 0;
  bool _initialisedSubsystem = false;
};

SdlAudioDevice::~SdlAudioDevice() {
  if (_device != 0) SDL_CloseAudioDevice(_device);  // waits for a callback in progress
  if (_initialisedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* user, unsigned char* stream, int bytes) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  self->_audio.MixForDevice(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace

std::unique_ptr<audio::AudioDevice> OpenSdlAudioDevice(audio::Audio& audio, std::string* error) {
  auto device = std::make_unique<SdlAudioDevice>(audio);
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    QuietAlsa();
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

}  // namespace platform

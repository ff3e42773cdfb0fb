#pragma once
// The window's sound: SDL2's audio device pulling the mix of an Audio from SDL's audio thread
// (mono float samples at the bank's rate; SDL converts to what the card takes).
//
// Only a function is exposed: the executable may call into the window stack before it is loaded
// (calls are bound when first made), but it must name none of its types.

#include <memory>
#include <string>

#include "platform/audio/Audio.h"

namespace platform {

// Null (and why in `error`) when no sound device opens; the audio then mixes on the game clock.
std::unique_ptr<audio::AudioDevice> OpenSdlAudioDevice(audio::Audio& audio, std::string* error);

}  // namespace platform

#pragma once
// The page's sound: the browser's Web Audio pulling the mix of an Audio. Browsers let a page's
// audio start only from a user's gesture, so the audio context is made (or resumed) by the first
// touch, click or key on the page; until it runs, the mix goes on on the game clock as without a
// device. A ScriptProcessorNode asks for the samples on the page's own thread, between frames, so
// the mixer's two sides never run at once; each block is mixed into a fixed buffer (nothing is
// allocated) and copied into the node's output, resampled when the browser would not take the
// bank's rate.
//
// The page reads what the device did (window.gunnerAudio() in index.html):
//   gunner_audio_samples()  samples mixed for the device so far;
//   gunner_audio_peak()     the largest of them, as an absolute value.

#include <memory>

#include "platform/audio/Audio.h"

namespace platform {

std::unique_ptr<audio::AudioDevice> OpenWebAudioDevice(audio::Audio& audio);

}  // namespace platform

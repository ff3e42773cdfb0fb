#include "platform/web/WebAudioDevice.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

class WebAudioDevice;
WebAudioDevice* g_device = nullptr;  // the page has one
double g_samples = 0;
float g_peak = 0;

// Installs the gesture listeners that make (then resume) the context at the bank's rate, with a
// one-channel ScriptProcessorNode whose blocks come from gunner_audio_fill.
EM_JS(void, gunner_audio_open, (int rate, int block), {
  const audio = Module.gunnerAudio = { context: null, node: null, rate: rate, position: 0, last: 0 };
  const start = function () {
    if (!Module.gunnerAudio) return;
    if (!audio.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try { audio.context = new Context({ sampleRate: rate }); }
      catch (e) { audio.context = new Context(); }
      if (audio.context.sampleRate !== rate)
        console.warn("[Audio] The browser plays at " + audio.context.sampleRate + " Hz; the mix (" + rate + " Hz) is resampled");
      const node = audio.node = audio.context.createScriptProcessor(block, 0, 1);
      node.onaudioprocess = function (event) {
        const out = event.outputBuffer.getChannelData(0), n = out.length;
        const step = rate / audio.context.sampleRate;
        if (step === 1) {
          const at = Module._gunner_audio_fill(n) >> 2;
          if (!at) { out.fill(0); return; }
          for (let i = 0; i < n; ++i) out[i] = HEAPF32[at + i];
          return;
        }
        // Linear steps through the mix. Sample 0 is the last one of the previous block, `position`
        // where the next block starts from it; each block mixes only the samples it steps onto.
        const from = audio.position, fresh = Math.floor(from + n * step);
        const at = fresh > 0 ? Module._gunner_audio_fill(fresh) >> 2 : 0;
        if (fresh > 0 && !at) { out.fill(0); return; }
        const sample = (k) => { return k === 0 ? audio.last : HEAPF32[at + Math.min(k, fresh) - 1]; };
        let p = from;
        for (let i = 0; i < n; ++i, p += step) {
          const k = Math.floor(p), f = p - k;
          out[i] = sample(k) * (1 - f) + sample(k + 1) * f;
        }
        audio.last = sample(fresh);
        audio.position = from + n * step - fresh;
      };
      node.connect(audio.context.destination);
    }
    if (audio.context.state !== "running" && audio.context.state !== "closed") audio.context.resume().catch(function () {});
  };
  audio.start = start;
  // Touches count as a gesture at their end; mice and keys at the press.
  for (const type of ["touchstart", "touchend", "pointerdown", "pointerup", "mousedown", "keydown"])
    window.addEventListener(type, start, { capture: true, passive: true });
});

EM_JS(int, gunner_audio_running, (), {
  const audio = Module.gunnerAudio;
  return audio && audio.context && audio.context.state === "running" ? 1 : 0;
});

EM_JS(void, gunner_audio_close, (), {
  const audio = Module.gunnerAudio;
  if (!audio) return;
  for (const type of ["touchstart", "touchend", "pointerdown", "pointerup", "mousedown", "keydown"])
    window.removeEventListener(type, audio.start, { capture: true });
  if (audio.node) { audio.node.onaudioprocess = null; audio.node.disconnect(); }
  if (audio.context) audio.context.close().catch(function () {});
});

class WebAudioDevice final : public audio::AudioDevice {
public:
  static constexpr int kBlock = 1024;

  explicit WebAudioDevice(audio::Audio& audio) : _audio(audio) {
    g_device = this;
    gunner_audio_open(audio.SampleRate(), kBlock);
  }
  ~WebAudioDevice() override {
    gunner_audio_close();
    g_device = nullptr;
  }
  bool Live() const override { return gunner_audio_running() != 0; }

  float* Fill(int frames) {
    frames = std::clamp(frames, 0, static_cast<int>(_buffer.size()));
    _audio.MixForDevice(_buffer.data(), frames);
    float peak = g_peak;
    for (int i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(_buffer[i]));
    g_peak = peak;
    g_samples += frames;
    return _buffer.data();
  }

private:
  audio::Audio& _audio;
  // Room for a block resampled from a rate up to four times the browser's.
  std::array<float, 4 * kBlock + 8> _buffer{};
};

}  // namespace

std::unique_ptr<audio::AudioDevice> OpenWebAudioDevice(audio::Audio& audio) {
  return std::make_unique<WebAudioDevice>(audio);
}

}  // namespace platform

extern "C" {

// The node's block: `frames` samples of the mix, or null once the device is gone.
EMSCRIPTEN_KEEPALIVE float* gunner_audio_fill(int frames) {
  return platform::g_device ? platform::g_device->Fill(frames) : nullptr;
}

EMSCRIPTEN_KEEPALIVE double gunner_audio_samples() { return platform::g_samples; }

EMSCRIPTEN_KEEPALIVE double gunner_audio_peak() { return platform::g_peak; }

}  // extern "C"

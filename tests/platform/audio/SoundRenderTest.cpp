// When sounds are rendered: a render in slices gives the very samples of a whole one (and of the
// synthesiser as it always rendered them, pinned by their fingerprints), a bank renders a sound
// only once its samples are needed, a headless run renders none, and a captured run's first frame
// renders only what it plays while the output stays the same bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"
#include "platform/audio/WavWriter.h"
#include "allockit/AllocationCounter.h"
#include "testkit/EngineTest.h"

namespace {

using platform::audio::Audio;
using platform::audio::Mixer;
using platform::audio::SoundBank;
using platform::audio::SynthRender;
using platform::audio::SynthSound;

// Overlapping notes and rests, two noise layers sharing one source, slides, filters, and two
// sounds loud enough to be scaled down: every path of the synthesiser.
constexpr const char* kSounds = R"({
  "beat": {"layers": [
    {"wave": "noise", "attack": 0.001, "hold": 0, "release": 0.03, "volume": 0.5, "lowpass": 0.4, "noteTime": 0.05, "notes": [1, 0, 1, 1]},
    {"wave": "triangle", "freq": 110, "hold": 0.08, "release": 0.05, "volume": 0.9, "noteTime": 0.06, "notes": [1, 1.5, 0, 2]},
    {"wave": "noise", "hold": 0.02, "release": 0.01, "volume": 0.7, "start": 0.04}]},
  "zap": {"layers": [
    {"wave": "square", "freq": 880, "slide": 0.25, "duty": 0.3, "hold": 0.1, "volume": 1.5},
    {"wave": "sine", "freq": 220, "slide": 3, "attack": 0.02, "hold": 0.05, "volume": 1.2, "start": 0.01}]},
  "soft": {"layers": [{"wave": "saw", "freq": 330, "hold": 0.12, "release": 0.2, "volume": 0.3, "lowpass": 0.2}]}})";

std::uint64_t Fingerprint(std::span<const float> samples) {
  std::uint64_t h = 1469598103934665603ull;
  for (float v : samples) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 4; ++k) h = (h ^ ((bits >> (8 * k)) & 255u)) * 1099511628211ull;
  }
  return h;
}

SynthSound Parse(const std::string& name) {
  const auto data = platform::json::Json::parse(kSounds);
  std::vector<std::string> warnings;
  SynthSound sound;
  EXPECT_TRUE(platform::audio::ParseSynthSound(data.at(name), name, sound, warnings));
  EXPECT_TRUE(warnings.empty());
  return sound;
}

// The fixture with a music loop, as a bank at 8 kHz.
std::shared_ptr<const SoundBank> Bank() {
  auto sounds = platform::json::Json::parse(kSounds);
  sounds["music"] = platform::json::Json::parse(
      R"({"group": "music", "loop": true, "layers": [{"wave": "triangle", "freq": 200, "noteTime": 0.1, "notes": [1, 1.5, 0, 2, 1, 1.25], "hold": 0.08, "release": 0.04}]})");
  platform::json::Json data{{"sampleRate", 8000}, {"voices", 4}, {"sounds", sounds}};
  std::vector<std::string> warnings;
  auto bank = SoundBank::FromJson(data, warnings);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  return bank;
}

TEST(SoundRenderTest, ARenderInSlicesOfAnySizeGivesTheSamplesOfTheWholeRenderBitForBit) {
  // The fingerprints of these sounds at 22.05 kHz, noise seed 12345, as they have always rendered.
  struct Case {
    const char* name;
    std::size_t length;
    std::uint64_t fingerprint;
  };
  const Case cases[] = {{"beat", 6946, 0x5a85017aa4ffbdeeull},
                        {"zap", 4521, 0x034d290b3caf3bdcull},
                        {"soft", 7167, 0xb3688e0bf1488302ull}};
  for (const Case& c : cases) {
    const SynthSound sound = Parse(c.name);
    const std::vector<float> whole = platform::audio::RenderSynthSound(sound, 22050, 12345);
    ASSERT_EQ(whole.size(), c.length) << c.name;
    ASSERT_EQ(platform::audio::SynthSoundLength(sound, 22050), c.length) << c.name;
    EXPECT_EQ(Fingerprint(whole), c.fingerprint) << c.name << " no longer renders as it did";
    for (std::size_t budget : {std::size_t{1}, std::size_t{37}, std::size_t{1000}}) {
      std::vector<float> sliced(c.length, 0.0f);
      SynthRender render(sound, 22050, 12345);
      int slices = 1;
      while (!render.Step(sliced.data(), sliced.size(), budget)) ++slices;
      EXPECT_TRUE(render.Done());
      EXPECT_GT(slices, static_cast<int>(c.length / budget / 2)) << c.name << ": the slices stay within their budget";
      EXPECT_EQ(std::memcmp(sliced.data(), whole.data(), whole.size() * sizeof(float)), 0)
          << c.name << " in slices of " << budget;
    }
  }
}

TEST(SoundRenderTest, ABankRendersASoundOnlyWhenItsSamplesAreNeededAndAheadMusicFirst) {
  const auto bank = Bank();
  ASSERT_EQ(bank->Count(), 4);
  EXPECT_EQ(bank->RenderedCount(), 0) << "made from the data, nothing rendered yet";
  const int zap = bank->Find("zap"), music = bank->Find("music");
  EXPECT_EQ(bank->At(zap).length, platform::audio::SynthSoundLength(Parse("zap"), 8000));
  EXPECT_EQ(bank->ReadySamples(zap), nullptr);

  const auto whole = Bank();  // each sound rendered at once, on demand
  EXPECT_EQ(bank->Samples(zap).size(), bank->At(zap).length);
  EXPECT_EQ(bank->RenderedCount(), 1);
  EXPECT_NE(bank->ReadySamples(zap), nullptr);

  // Ahead in small slices: the music comes first, then the effects, each in many slices, and
  // with the room made no slice allocates.
  int slices = 0;
  testkit::AllocationCounter counter;
  while (bank->RenderAhead(50)) {
    ++slices;
    // Sorted by name the effects are beat, soft (zap is done): after the music, in that order.
    const int rendered = bank->RenderedCount();
    ASSERT_EQ(bank->ReadySamples(music) != nullptr, rendered >= 2) << "the music is rendered first";
    ASSERT_EQ(bank->ReadySamples(bank->Find("beat")) != nullptr, rendered >= 3);
    ASSERT_EQ(bank->ReadySamples(bank->Find("soft")) != nullptr, rendered >= 4);
  }
  EXPECT_EQ(counter.Stop(), 0);
  EXPECT_EQ(bank->RenderedCount(), 4);
  EXPECT_GT(slices, 50);
  for (int i = 0; i < bank->Count(); ++i) {
    const auto a = bank->Samples(i), b = whole->Samples(i);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << bank->At(i).name;
  }
}

TEST(SoundRenderTest, AMixOverSoundsRenderedPartlyAheadAndCompletedOnPlayIsTheMixOverWholeRenders) {
  const auto lazy = Bank(), whole = Bank();
  for (int i = 0; i < whole->Count(); ++i) whole->Samples(i);
  Mixer a(lazy, 7), b(whole, 7);
  std::vector<float> blockA(256), blockB(256);
  const char* plays[] = {"zap", "beat", "soft", "zap", "beat"};
  for (int step = 0; step < 60; ++step) {
    lazy->RenderAhead(40);  // the music (and later the effects) half-made when they are asked for
    for (Mixer* m : {&a, &b}) {
      if (step == 3) m->SetMusic(m->bank().Find("music"));
      if (step % 7 == 1) m->Play(m->bank().Find(plays[(step / 7) % 5]), step * 0.05);
    }
    a.Mix(blockA.data(), 256);
    b.Mix(blockB.data(), 256);
    ASSERT_EQ(std::memcmp(blockA.data(), blockB.data(), sizeof(float) * blockA.size()), 0) << "block " << step;
  }
  EXPECT_GT(a.PeakVoices(), 1);
}

class SoundRenderEngineTest : public testkit::EngineTest {};

TEST_F(SoundRenderEngineTest, AHeadlessRunPlaysEverySoundWithoutRenderingOne) {
  SetFrameRate(60);
  const auto bank = Bank();
  auto& audio = engine().AddModule(std::make_unique<Audio>(engine(), bank));
  audio.PlayMusic("music");
  EXPECT_TRUE(audio.Play("zap"));
  EXPECT_TRUE(audio.Play("beat"));
  Step(1);
  EXPECT_EQ(audio.mixer().ActiveVoices(), 2);
  Step(3);
  EXPECT_TRUE(audio.Play("soft"));
  Step(120);
  EXPECT_EQ(audio.mixer().ActiveVoices(), 0) << "every effect played out on the clock";
  EXPECT_EQ(audio.mixer().PeakVoices(), 3) << "the soft one joined the two still playing";
  EXPECT_EQ(bank->RenderedCount(), 0) << "nothing listens: no sound is rendered";
}

TEST_F(SoundRenderEngineTest, ACapturedRunsFirstFrameRendersOnlyWhatItPlaysAndTheRestFollowsAhead) {
  SetFrameRate(60);
  const auto bank = Bank();
  auto& audio = engine().AddModule(std::make_unique<Audio>(engine(), bank));
  // Played before the capture starts: still playing then, so rendered when it starts.
  EXPECT_TRUE(audio.Play("soft"));
  EXPECT_EQ(bank->RenderedCount(), 0);
  const auto wav = dataDir() / "lazy.wav";
  std::string error;
  ASSERT_TRUE(audio.CaptureTo(wav, &error)) << error;
  EXPECT_NE(bank->ReadySamples(bank->Find("soft")), nullptr);
  EXPECT_TRUE(audio.Play("zap"));
  Step(1);
  EXPECT_EQ(bank->RenderedCount(), 2) << "the first frame renders the two sounds it plays, no other";
  Step(120);
  EXPECT_EQ(bank->RenderedCount(), 4) << "the rest are rendered ahead, a slice a frame";
  audio.FinishCapture();

  // The same plays mixed over sounds all rendered before (both were taken by the first frame's
  // mix, so the blocks do not matter): the same file, byte for byte.
  int rate = 0;
  std::vector<std::int16_t> lazy, whole;
  ASSERT_TRUE(platform::audio::ReadWav(wav, rate, lazy));
  EXPECT_EQ(rate, 8000);
  EXPECT_GT(lazy.size(), 15000u) << "two seconds";
  const auto rendered = Bank();
  for (int i = 0; i < rendered->Count(); ++i) rendered->Samples(i);
  Mixer mixer(rendered);
  mixer.Play(rendered->Find("soft"), 0);
  mixer.Play(rendered->Find("zap"), 0);
  const auto wav2 = dataDir() / "whole.wav";
  platform::audio::WavWriter writer;
  ASSERT_TRUE(writer.Open(wav2, 8000, &error)) << error;
  std::vector<float> block(1024);
  for (std::size_t done = 0; done < lazy.size();) {
    const int n = static_cast<int>(std::min<std::size_t>(block.size(), lazy.size() - done));
    mixer.Mix(block.data(), n);
    writer.Write(block.data(), n);
    done += static_cast<std::size_t>(n);
  }
  writer.Close();
  ASSERT_TRUE(platform::audio::ReadWav(wav2, rate, whole));
  EXPECT_TRUE(lazy == whole);
}

}  // namespace

// The mixer and the engine's audio: a horde stays within the voice cap and each sound's least
// interval, repeated sounds vary in pitch from the audio's own seeded source (never the game's),
// a muted group is silent at once, mixing allocates nothing, and the null device mixes exactly
// the engine clock's time and writes it to a WAV file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavWriter.h"
#include "platform/base/Random.h"
#include "allockit/AllocationCounter.h"
#include "testkit/EngineTest.h"

namespace {

using platform::audio::Audio;
using platform::audio::AudioGroup;
using platform::audio::Mixer;
using platform::audio::SoundBank;

// Three effects and a music loop, small and fast to render.
std::shared_ptr<const SoundBank> SmallBank(int voices = 4) {
  const auto data = platform::json::Json::parse(R"({"sampleRate": 8000, "voices": )" + std::to_string(voices) + R"(,
    "sounds": {
      "shot":  {"minInterval": 0.05, "pitchJitter": 0.1, "layers": [{"wave": "square", "freq": 400, "hold": 0.3}]},
      "hit":   {"layers": [{"wave": "sine", "freq": 300, "hold": 0.3}]},
      "boom":  {"layers": [{"wave": "noise", "hold": 0.5}]},
      "music": {"group": "music", "loop": true, "layers": [{"wave": "triangle", "freq": 200, "hold": 0.4, "release": 0}]}
    }})");
  std::vector<std::string> warnings;
  auto bank = SoundBank::FromJson(data, warnings);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  return bank;
}

float Peak(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

std::vector<float> MixFor(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames));
  mixer.Mix(out.data(), frames);
  return out;
}

class MixerTest : public testkit::EngineTest {};

TEST_F(MixerTest, AHordeStaysWithinTheVoiceCapAndEachSoundsLeastInterval) {
  Mixer mixer(SmallBank(4));
  const int shot = mixer.bank().Find("shot"), hit = mixer.bank().Find("hit"), boom = mixer.bank().Find("boom");
  // 200 shots, 200 hits and 20 deaths a second for two seconds, mixed in 5 ms blocks.
  int shotsTaken = 0;
  std::vector<float> block(40);
  float loudest = 0;
  for (int step = 0; step < 400; ++step) {
    const double now = step * 0.005;
    shotsTaken += mixer.Play(shot, now);
    mixer.Play(hit, now);
    if (step % 10 == 0) mixer.Play(boom, now);
    mixer.Mix(block.data(), 40);
    EXPECT_LE(mixer.ActiveVoices(), 4);
    loudest = std::max(loudest, Peak(block));
  }
  EXPECT_EQ(mixer.PeakVoices(), 4);
  EXPECT_EQ(shotsTaken, 40) << "one shot per 50 ms";
  EXPECT_LE(loudest, 1.0f);
}

TEST_F(MixerTest, RepeatedSoundsVaryInPitchFromTheirOwnSeededSourceAndLeaveTheGamesAlone) {
  const auto bank = SmallBank();
  const auto run = [&](std::uint32_t seed) {
    Mixer mixer(bank, seed);
    std::vector<float> all;
    for (int i = 0; i < 6; ++i) {
      mixer.Play(mixer.bank().Find("shot"), i * 0.1);
      const auto block = MixFor(mixer, 800);
      all.insert(all.end(), block.begin(), block.end());
    }
    return all;
  };
  platform::Random::InitState(42);
  const auto game = platform::Random::GetState();
  const auto first = run(1);
  EXPECT_EQ(platform::Random::GetState(), game) << "sound moved the game's random sequence";
  EXPECT_EQ(first, run(1));
  EXPECT_NE(first, run(2));
  // Within one run the six shots are not all at one pitch: their blocks differ.
  std::vector<std::vector<float>> shots;
  for (int i = 0; i < 6; ++i) shots.emplace_back(first.begin() + i * 800, first.begin() + i * 800 + 800);
  std::sort(shots.begin(), shots.end());
  EXPECT_GT(std::unique(shots.begin(), shots.end()) - shots.begin(), 1);
}

TEST_F(MixerTest, AMutedGroupIsSilentAtOnceAndRefusesNewSounds) {
  Mixer mixer(SmallBank());
  mixer.SetMusic(mixer.bank().Find("music"));
  ASSERT_TRUE(mixer.Play(mixer.bank().Find("hit"), 0));
  EXPECT_GT(Peak(MixFor(mixer, 400)), 0.3f);

  mixer.SetGroupEnabled(AudioGroup::Effects, false);
  EXPECT_FALSE(mixer.Play(mixer.bank().Find("boom"), 1));
  const auto musicOnly = MixFor(mixer, 400);
  EXPECT_GT(Peak(musicOnly), 0.1f) << "the music plays on";
  mixer.SetGroupEnabled(AudioGroup::Music, false);
  EXPECT_EQ(Peak(MixFor(mixer, 400)), 0.0f) << "the playing hit and the music fall silent in the next block";

  mixer.SetGroupEnabled(AudioGroup::Music, true);
  EXPECT_GT(Peak(MixFor(mixer, 400)), 0.1f) << "the music loops on";
}

TEST_F(MixerTest, MixingAndPlayingAllocateNothing) {
  Mixer mixer(SmallBank());
  std::vector<float> block(512);
  mixer.SetMusic(mixer.bank().Find("music"));
  mixer.Mix(block.data(), 512);
  testkit::AllocationCounter counter;
  for (int i = 0; i < 200; ++i) {
    mixer.Play(mixer.bank().Find(i % 2 ? "shot" : "boom"), i * 0.01);
    mixer.Mix(block.data(), 512);
  }
  EXPECT_EQ(counter.Stop(), 0);
}

TEST_F(MixerTest, TheNullDeviceMixesTheEngineClocksTimeIntoAWavFile) {
  SetFrameRate(60);
  auto& audio = engine().AddModule(std::make_unique<Audio>(engine(), SmallBank()));
  const auto wav = dataDir() / "out.wav";
  std::string error;
  ASSERT_TRUE(audio.CaptureTo(wav, &error)) << error;
  std::vector<std::pair<std::string, std::uint64_t>> heard;
  audio.onPlay.Subscribe([&](const platform::audio::SoundPlay& p) {
    if (p.accepted) heard.emplace_back(std::string(p.name), p.frame);
  });
  Step(30);  // half a second of silence
  EXPECT_TRUE(audio.Play("boom"));
  EXPECT_FALSE(audio.Play("no such sound"));
  Step(90);
  audio.FinishCapture();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, "boom");
  EXPECT_EQ(heard[0].second, 30u);
  EXPECT_TRUE(log().Contains("no sound named \"no such sound\""));

  int rate = 0;
  std::vector<std::int16_t> samples;
  ASSERT_TRUE(platform::audio::ReadWav(wav, rate, samples));
  EXPECT_EQ(rate, 8000);
  EXPECT_EQ(samples.size(), 16000u) << "two seconds at 8 kHz";
  const auto loud = [](std::int16_t v) { return std::abs(v) > 1000; };
  EXPECT_FALSE(std::any_of(samples.begin(), samples.begin() + 3900, loud));
  EXPECT_TRUE(std::any_of(samples.begin() + 4000, samples.begin() + 8000, loud));
}

// An attached device that goes live when told (a browser's audio before and after the first touch).
class GatedDevice final : public platform::audio::AudioDevice {
public:
  explicit GatedDevice(std::shared_ptr<bool> live) : _live(std::move(live)) {}
  bool Live() const override { return *_live; }

private:
  std::shared_ptr<bool> _live;
};

TEST_F(MixerTest, ADeviceNotYetLiveLeavesTheMixOnTheGameClockAndALiveOneTakesItOver) {
  SetFrameRate(60);
  auto& audio = engine().AddModule(std::make_unique<Audio>(engine(), SmallBank()));
  auto live = std::make_shared<bool>(false);
  audio.AttachDevice(std::make_unique<GatedDevice>(live));
  // Not live: a sound asked for plays out on the game clock, so it is not heard late (with all
  // the others of the wait) once the device starts.
  ASSERT_TRUE(audio.Play("boom"));
  Step(1);
  EXPECT_EQ(audio.mixer().ActiveVoices(), 1);
  Step(40);
  EXPECT_EQ(audio.mixer().ActiveVoices(), 0) << "the half-second sound ended on the game clock";
  // Live: the frames leave the mix to the device; what is asked for waits for its next block.
  *live = true;
  ASSERT_TRUE(audio.Play("hit"));
  Step(40);  // longer than the hit: had the frames mixed it, it would be over
  std::vector<float> block(400);
  audio.MixForDevice(block.data(), 400);
  EXPECT_EQ(audio.mixer().ActiveVoices(), 1) << "the hit alone, from its start";
  EXPECT_GT(Peak(block), 0.1f);
}

}  // namespace

TEST_F(MixerTest, MovingVoicesOnWithoutSamplesEndsAndLoopsThemAsMixingDoes) {
  const auto bank = SmallBank(2);
  Mixer heard(bank), unheard(bank);
  std::vector<float> block(100);
  for (Mixer* m : {&heard, &unheard}) m->SetMusic(m->bank().Find("music"));
  for (int step = 0; step < 120; ++step) {
    for (Mixer* m : {&heard, &unheard}) {
      if (step % 7 == 0) m->Play(m->bank().Find(step % 2 ? "boom" : "hit"), step * 0.0125);
    }
    heard.Mix(block.data(), 100);
    unheard.Advance(100);
    ASSERT_EQ(heard.ActiveVoices(), unheard.ActiveVoices()) << "block " << step;
  }
  // Both music voices are at the same place of the loop: the next blocks sound the same.
  heard.SetGroupEnabled(AudioGroup::Effects, false);
  unheard.SetGroupEnabled(AudioGroup::Effects, false);
  EXPECT_EQ(MixFor(heard, 400), MixFor(unheard, 400));
}

TEST_F(MixerTest, AHordeOnTheShippedSoundsIsHeardAsAFewVoicesNotARoar) {
  Audio& audio = Audio::Get();
  const auto wav = dataDir() / "horde.wav";
  std::string error;
  ASSERT_TRUE(audio.CaptureTo(wav, &error)) << error;
  int shots = 0, requests = 0;
  audio.onPlay.Subscribe([&](const platform::audio::SoundPlay& p) {
    ++requests;
    shots += p.accepted && p.name == "shot";
  });
  // 200 zombies' worth: four shots, four hits and a death every frame for two seconds.
  for (int frame = 0; frame < 120; ++frame) {
    for (int i = 0; i < 4; ++i) {
      audio.Play("shot");
      audio.Play("hit");
    }
    audio.Play(frame % 3 == 0 ? "death_normal" : frame % 3 == 1 ? "death_speed" : "death_big");
    Step(1);
    EXPECT_LE(audio.mixer().ActiveVoices(), audio.mixer().VoiceCap());
  }
  audio.FinishCapture();
  EXPECT_EQ(requests, 120 * 9);
  EXPECT_EQ(audio.mixer().VoiceCap(), 8);
  EXPECT_EQ(audio.mixer().PeakVoices(), 8);
  EXPECT_LE(shots, 41) << "a shot at most every 50 ms";
  int rate = 0;
  std::vector<std::int16_t> samples;
  ASSERT_TRUE(platform::audio::ReadWav(wav, rate, samples));
  int clipped = 0;
  for (std::int16_t s : samples) clipped += std::abs(static_cast<int>(s)) >= 32767;
  EXPECT_LT(clipped, static_cast<int>(samples.size()) / 100) << "the horde clips";
  ExpectOnlyInfoLogs();
}

// The synthesiser and the sound bank: the shipped designer data holds every sound the game asks
// for, each distinct from the others; bad designer data is named and bounded, never trusted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"
#include "testkit/EngineTest.h"

namespace {

using platform::audio::SoundBank;

// A coarse fingerprint: length, loudness and brightness (zero crossings per second).
struct Print {
  double seconds, rms, crossings;
};
// Walks the samples once, summing squares for the loudness and counting sign changes, then divides
// the count by the length so that sounds of different lengths can be compared. A steady tone
// changes sign twice a cycle: 440 Hz gives about 880. An empty span gives three zeros, since both
// divisors have a floor above zero.
Print PrintOf(std::span<const float> s, int rate) {
  double sum = 0;
  int crossings = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += s[i] * s[i];
    // Zero counts as positive here, so a fade into silence from above adds no crossing. The test
    // of i keeps s[i - 1] from reading before the first sample.
    if (i && (s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  }
  const double seconds = static_cast<double>(s.size()) / rate;
  return {seconds, std::sqrt(sum / std::max<size_t>(s.size(), 1)), crossings / std::max(seconds, 1e-9)};
}

class SynthTest : public testkit::EngineTest {};

TEST_F(SynthTest, TheShippedBankHoldsEverySoundTheGameAsksForEachAudibleAndDistinct) {
  const auto bank = SoundBank::LoadDefault();
  ExpectOnlyInfoLogs();
  // The order matters twice below: names[other] must match prints[other], and "music" must stay
  // last because prints.back() is read as its print.
  const std::vector<std::string> names{"shot",   "hit",    "death_normal", "death_speed", "death_big", "coin",
                                       "purchase", "refused", "merge",      "equip",       "reload",    "wave",
                                       "victory", "defeat", "button",       "tick",        "music"};
  std::vector<Print> prints;
  for (const std::string& name : names) {
    const int index = bank->Find(name);
    // Stops the test here, so a missing sound's negative index never reaches Samples.
    ASSERT_GE(index, 0) << name;
    const auto samples = bank->Samples(index);
    const Print p = PrintOf(samples, bank->sampleRate);
    EXPECT_GT(p.rms, 0.01) << name << " is too quiet to hear";
    // Compares by magnitude but returns the sample with its sign, hence the abs in the check after
    // it.
    const float peak = *std::max_element(samples.begin(), samples.end(),
                                         [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_LE(std::abs(peak), 1.0f) << name << " clips";
    for (size_t other = 0; other < prints.size(); ++other) {
      const Print& q = prints[other];
      // All three measures must be close for two sounds to count as the same. Lengths of 0.20 s
      // and 0.25 s are enough to tell them apart, whatever the other two say.
      const bool same = std::abs(p.seconds - q.seconds) < 0.01 && std::abs(p.rms - q.rms) < 0.01 &&
                        std::abs(p.crossings - q.crossings) < 50;
      EXPECT_FALSE(same) << name << " sounds like " << names[other];
    }
    prints.push_back(p);
  }
  EXPECT_TRUE(bank->At(bank->Find("music")).loop);
  EXPECT_EQ(bank->At(bank->Find("music")).group, platform::audio::AudioGroup::Music);
  EXPECT_NEAR(prints.back().seconds, 8.0, 1e-3) << "the music loop lasts whole beats";
  EXPECT_EQ(bank->Find("no such sound"), -1);
}

TEST_F(SynthTest, BadDesignerDataIsNamedAndBounded) {
  // One document carries all the faults, so it also shows that a bad sound does not stop the rest
  // from loading. "long" asks for three notes of 1000 s each.
  const auto data = platform::json::Json::parse(R"({
    "sampleRate": 1000000, "voices": 500,
    "sounds": {
      "long":    {"layers": [{"wave": "sine", "hold": 1000, "release": 1000, "notes": [1, 1, 1], "noteTime": 1000}]},
      "badwave": {"layers": [{"wave": "kazoo"}]},
      "nolayers": {"volume": 1},
      "mixed":   {"volume": "loud", "layers": [{"wave": "noise", "freq": -5}, {"wave": "trumpet"}]}
    }})");
  std::vector<std::string> warnings;
  const auto bank = SoundBank::FromJson(data, warnings);
  EXPECT_EQ(bank->sampleRate, platform::audio::kMaxSampleRate);
  EXPECT_EQ(bank->voices, platform::audio::kMaxVoices);
  // Joined into one text so that a name is found in whichever warning holds it; the order and
  // number of the warnings stay free.
  const auto joined = [&] {
    std::string all;
    for (const auto& w : warnings) all += w + "\n";
    return all;
  }();
  for (const char* named : {"sampleRate", "voices", "\"long\"", "kazoo", "badwave", "nolayers", "\"volume\"", "freq"})
    EXPECT_NE(joined.find(named), std::string::npos) << named << " is not named in:\n" << joined;
  EXPECT_EQ(bank->Find("badwave"), -1);
  EXPECT_EQ(bank->Find("nolayers"), -1);
  ASSERT_GE(bank->Find("long"), 0);
  // The length is in samples, so the limit in seconds is multiplied by the rate; the extra sample
  // allows for rounding up.
  EXPECT_LE(bank->At(bank->Find("long")).length,
            static_cast<size_t>(platform::audio::kMaxSoundSeconds * bank->sampleRate) + 1);
  ASSERT_GE(bank->Find("mixed"), 0);  // its usable layer plays
  // "loud" is not a number, so the volume is the default.
  EXPECT_EQ(bank->At(bank->Find("mixed")).volume, 1.0f);

  // Many long sounds: the bank as a whole stays bounded.
  platform::json::Json many = {{"sampleRate", 8000}, {"sounds", platform::json::Json::object()}};
  // Each sound holds for 10 s and fades for 10 s, so 20 of them ask for 400 s. At 8000 Hz one
  // takes 160,000 samples, and six take 960,000, exactly the limit.
  for (int i = 0; i < 20; ++i)
    many["sounds"]["s" + std::to_string(i)] = platform::json::Json::parse(R"({"layers": [{"wave": "sine", "hold": 10, "release": 10}]})");
  warnings.clear();
  const auto big = SoundBank::FromJson(many, warnings);
  size_t samples = 0;
  for (int i = 0; i < big->Count(); ++i) samples += big->At(i).length;
  EXPECT_LE(samples, static_cast<size_t>(platform::audio::kMaxBankSeconds * 8000));
  EXPECT_EQ(big->Count(), 6) << "six sounds of 20 s fit in 120 s";
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("left out"), std::string::npos) << warnings.back();

  // Without this the last check could pass on the warnings left by the big bank.
  warnings.clear();
  // A top level that is not an object still gives a bank, an empty one, and not a null pointer.
  EXPECT_EQ(SoundBank::FromJson(platform::json::Json::parse("[1, 2]"), warnings)->Count(), 0);
  EXPECT_FALSE(warnings.empty());
}

TEST_F(SynthTest, APitchSlideAndNotesShowInTheWave) {
  // A falling slide: the second half crosses zero less often than the first.
  platform::audio::SynthSound falling;
  falling.layers.push_back({});
  falling.layers[0].freq = 800;
  falling.layers[0].slide = 0.25f;
  falling.layers[0].attack = 0;
  falling.layers[0].hold = 0.5f;
  falling.layers[0].release = 0;
  // A hold of 0.5 s with no attack or release is 4000 samples at 8000 Hz, which puts the middle at
  // sample 2000.
  const auto s = platform::audio::RenderSynthSound(falling, 8000, 1);
  ASSERT_EQ(s.size(), 4000u);
  // Starts at from + 1 so that each compared pair lies inside the range; the pair across the
  // middle belongs to neither half.
  const auto crossings = [&](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };
  // More than half as many again: 400 crossings in the second half would need over 600 in the
  // first.
  EXPECT_GT(crossings(0, 2000), crossings(2000, 4000) * 3 / 2);
  // A rest is silent.
  platform::audio::SynthSound rest = falling;
  rest.layers[0].slide = 1;
  rest.layers[0].hold = 0.1f;
  // A note of 0 is the rest. Three notes of 0.1 s make 800 samples each, 2400 in all, with the
  // rest at 800 to 1599.
  rest.layers[0].notes = {1, 0, 1};
  rest.layers[0].noteTime = 0.1f;
  const auto r = platform::audio::RenderSynthSound(rest, 8000, 1);
  ASSERT_EQ(r.size(), 2400u);
  // Leaves out 50 samples at each end of the rest, so only its inside must be exactly zero.
  EXPECT_TRUE(std::all_of(r.begin() + 850, r.begin() + 1550, [](float v) { return v == 0.0f; }));
  // The third note starts at sample 1600 and must be heard, so a rest does not end the sound.
  EXPECT_TRUE(std::any_of(r.begin() + 1650, r.end(), [](float v) { return std::abs(v) > 0.3f; }));
}

}  // namespace

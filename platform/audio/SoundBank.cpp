#include "platform/audio/SoundBank.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/audio/Synth.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"

namespace platform::audio {
namespace {

constexpr std::size_t kMaxSoundsFileBytes = std::size_t{1} << 20;

float NumberIn(const json::Json& data, const char* key, float fallback, float lo, float hi, const std::string& where,
               std::vector<std::string>& warnings) {
  auto it = data.find(key);
  if (it == data.end()) return fallback;
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    warnings.push_back(where + ": \"" + key + "\" is not a number; it keeps its default");
    return fallback;
  }
  const double v = it->get<double>();
  if (v < lo || v > hi) {
    warnings.push_back(fmt::format("{}: \"{}\" is outside [{:f}, {:f}]; it is clamped", where, key, lo, hi));
  }
  return static_cast<float>(std::clamp<double>(v, lo, hi));
}

std::uint32_t NameSeed(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

std::shared_ptr<const SoundBank> SoundBank::FromJson(const json::Json& data, std::vector<std::string>& warnings) {
  auto bank = std::make_shared<SoundBank>();
  if (!data.is_object()) {
    warnings.push_back("the sounds are not a JSON object");
    return bank;
  }
  bank->sampleRate = static_cast<int>(NumberIn(data, "sampleRate", 44100, kMinSampleRate, kMaxSampleRate, "sounds", warnings));
  bank->voices = static_cast<int>(NumberIn(data, "voices", 8, 1, kMaxVoices, "sounds", warnings));
  auto sounds = data.find("sounds");
  if (sounds == data.end() || !sounds->is_object()) {
    warnings.push_back("the sounds have no \"sounds\" object");
    return bank;
  }
  size_t totalSamples = 0;
  for (const auto& [name, entry] : sounds->items()) {
    const std::string where = "sound \"" + name + "\"";
    if (static_cast<int>(bank->_sounds.size()) >= kMaxSounds) {
      warnings.push_back(fmt::format("more than {} sounds; the rest are left out", kMaxSounds));
      break;
    }
    if (!entry.is_object()) {
      warnings.push_back(where + " is not an object; it is left out");
      continue;
    }
    SynthSound synth;
    if (!ParseSynthSound(entry, name, synth, warnings)) continue;
    Sound sound;
    sound.name = name;
    if (auto group = entry.find("group"); group != entry.end()) {
      if (*group == "music") sound.group = AudioGroup::Music;
      else if (*group != "effects") warnings.push_back(where + ": \"group\" is neither effects nor music; it is effects");
    }
    sound.volume = NumberIn(entry, "volume", 1, 0, 2, where, warnings);
    sound.minInterval = NumberIn(entry, "minInterval", 0, 0, 10, where, warnings);
    sound.pitchJitter = NumberIn(entry, "pitchJitter", 0, 0, 0.5f, where, warnings);
    if (auto loop = entry.find("loop"); loop != entry.end() && loop->is_boolean()) sound.loop = loop->get<bool>();
    sound.samples = RenderSynthSound(synth, bank->sampleRate, NameSeed(name));
    totalSamples += sound.samples.size();
    if (static_cast<double>(totalSamples) > kMaxBankSeconds * bank->sampleRate) {
      warnings.push_back(fmt::format("{} would make the sounds longer than {} s in all; it is left out", where,
                                     static_cast<int>(kMaxBankSeconds)));
      totalSamples -= sound.samples.size();
      continue;
    }
    if (sound.samples.empty()) {
      warnings.push_back(where + " renders to no sample; it is left out");
      continue;
    }
    bank->_sounds.push_back(std::move(sound));
  }
  std::sort(bank->_sounds.begin(), bank->_sounds.end(), [](const Sound& a, const Sound& b) { return a.name < b.name; });
  return bank;
}

std::shared_ptr<const SoundBank> SoundBank::LoadDefault() {
  // Rendering takes a few milliseconds: engines made one after another (tests) share the bank of
  // an unchanged file.
  static std::mutex mutex;
  static std::string cachedText;
  static std::shared_ptr<const SoundBank> cached;
  const std::filesystem::path path = SettingsAssets::PathOf("Sounds");
  std::string text, error;
  if (path.empty() || !ReadFile(path, text, &error, kMaxSoundsFileBytes)) {
    Log::Error("[Audio] The sounds (" + path.string() + ") cannot be read: " + error + "; the game is silent");
    return std::make_shared<SoundBank>();
  }
  std::lock_guard lock(mutex);
  if (cached && text == cachedText) return cached;
  const json::Json data = json::Json::parse(text, nullptr, false);
  if (data.is_discarded()) {
    Log::Error("[Audio] The sounds (" + path.string() + ") are not valid JSON; the game is silent");
    return std::make_shared<SoundBank>();
  }
  std::vector<std::string> warnings;
  auto bank = FromJson(data, warnings);
  for (const std::string& w : warnings) Log::Warning("[Audio] " + path.filename().string() + ": " + w);
  cachedText = std::move(text);
  cached = bank;
  return bank;
}

int SoundBank::Find(std::string_view name) const {
  auto it = std::lower_bound(_sounds.begin(), _sounds.end(), name,
                             [](const Sound& s, std::string_view n) { return std::string_view(s.name) < n; });
  return it != _sounds.end() && it->name == name ? static_cast<int>(it - _sounds.begin()) : -1;
}

}  // namespace platform::audio

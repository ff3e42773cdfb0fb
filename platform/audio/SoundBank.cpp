/*
 * Builds a bank of synthesized sounds from JSON and renders their samples only when asked.
 * FromJson checks the entries and fixes each sound's length and its place in one shared block,
 * without making a sample. Samples (to the end) and RenderAhead (a slice at a time) then fill that
 * block under one mutex and publish each finished sound through its ready flag, which ReadySamples
 * reads without the lock. Sounds are sorted by name, and that order gives the indexes Find returns
 * and the other methods take.
 */
#include "platform/audio/SoundBank.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/audio/Synth.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"

namespace platform::audio {
namespace {

constexpr std::size_t kMaxSoundsFileBytes = std::size_t{1} << 20;

// A missing key takes the fallback silently; a value that is no finite number takes it with a
// warning. A number out of range is clamped with a warning, so a volume of 3 in [0, 2] becomes 2.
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

// A 32-bit FNV-1a hash. The seed hangs on the name alone, so adding or reordering other sounds
// does not change it.
std::uint32_t NameSeed(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

// What a sound is rendered from, and how far its render has come.
struct SoundBank::Pending {
  SynthSound synth;
  std::uint32_t seed = 0;
  std::size_t offset = 0;  // into the storage
  // Holds a value only while a render is under way: it keeps the progress between RenderAhead
  // slices, and Samples can pick it up from there.
  std::optional<SynthRender> render;
  std::atomic<bool> ready{false};
};

// Defined here because Pending, which the bank owns through unique pointers, is a complete type
// only in this file.
SoundBank::SoundBank() = default;
SoundBank::~SoundBank() = default;

SoundBank::Pending& SoundBank::PendingOf(int index) const { return *_pending[static_cast<size_t>(index)]; }

// Call with _renderMutex held, since the first call allocates. The block is sized for all the
// sounds at once, so pointers into it stay good while later sounds are rendered.
float* SoundBank::Storage(const Pending& pending) const {
  if (!_storage) _storage = std::make_unique<float[]>(std::max<std::size_t>(_totalLength, 1));  // zeros
  return _storage.get() + pending.offset;
}

std::span<const float> SoundBank::Samples(int index) const {
  Pending& p = PendingOf(index);
  const std::size_t length = At(index).length;
  if (!p.ready.load(std::memory_order_acquire)) {
    std::lock_guard lock(_renderMutex);
    // Checked again under the lock: another thread may have finished this sound while this one
    // waited. Relaxed order is enough here, as the flag is set only with the mutex held.
    if (!p.ready.load(std::memory_order_relaxed)) {
      float* out = Storage(p);
      if (!p.render) p.render.emplace(p.synth, sampleRate, p.seed);
      while (!p.render->Step(out, length, SIZE_MAX)) {
      }
      p.render.reset();
      // The release comes after the last sample is written, so a thread that reads the flag as
      // true with acquire also sees the samples and the storage pointer.
      p.ready.store(true, std::memory_order_release);
    }
  }
  return {_storage.get() + p.offset, length};
}

const float* SoundBank::ReadySamples(int index) const {
  const Pending& p = PendingOf(index);
  // The storage is made before the first sound is marked ready and never moves.
  return p.ready.load(std::memory_order_acquire) ? _storage.get() + p.offset : nullptr;
}

// Works on the first unfinished sound in _aheadOrder. The call that finishes the last sound still
// returns true; only the next one finds nothing left and returns false.
bool SoundBank::RenderAhead(std::size_t budget) const {
  std::lock_guard lock(_renderMutex);
  for (int index : _aheadOrder) {
    Pending& p = PendingOf(index);
    if (p.ready.load(std::memory_order_relaxed)) continue;
    float* out = Storage(p);
    if (!p.render) p.render.emplace(p.synth, sampleRate, p.seed);
    if (p.render->Step(out, At(index).length, budget)) {
      p.render.reset();
      p.ready.store(true, std::memory_order_release);
    }
    return true;  // one slice per call
  }
  return false;
}

void SoundBank::ReserveSamples() const {
  if (_pending.empty()) return;
  std::lock_guard lock(_renderMutex);
  // Any entry will do: Storage allocates the whole block, whichever sound it is asked for.
  Storage(*_pending.front());
}

int SoundBank::RenderedCount() const {
  int n = 0;
  for (const auto& p : _pending) n += p->ready.load(std::memory_order_acquire);
  return n;
}

// Never returns null: bad data gives an empty or partial bank, with the reasons added to
// `warnings`.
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
  struct Entry {
    Sound sound;
    std::unique_ptr<Pending> pending;
  };
  std::vector<Entry> entries;
  size_t totalSamples = 0;
  for (const auto& [name, entry] : sounds->items()) {
    const std::string where = "sound \"" + name + "\"";
    if (static_cast<int>(entries.size()) >= kMaxSounds) {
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
    // The length is known before any rendering; the offsets below and Mixer::Advance rely on it.
    sound.length = SynthSoundLength(synth, bank->sampleRate);
    totalSamples += sound.length;
    if (static_cast<double>(totalSamples) > kMaxBankSeconds * bank->sampleRate) {
      warnings.push_back(fmt::format("{} would make the sounds longer than {} s in all; it is left out", where,
                                     static_cast<int>(kMaxBankSeconds)));
      // Taken back so that a shorter sound later in the list can still fit.
      totalSamples -= sound.length;
      continue;
    }
    // A looping voice on an empty sound would have Mix read a sample that is not there, and
    // Advance take fmod by zero.
    if (sound.length == 0) {
      warnings.push_back(where + " renders to no sample; it is left out");
      continue;
    }
    auto pending = std::make_unique<Pending>();
    pending->synth = std::move(synth);
    pending->seed = NameSeed(name);
    entries.push_back(Entry{std::move(sound), std::move(pending)});
  }
  // Find searches by halves and needs this order. Each sound is sorted together with its Pending,
  // so one index serves both lists.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.sound.name < b.sound.name; });
  for (Entry& e : entries) {
    // Sounds lie end to end in the block: lengths 100, 250 and 50 give offsets 0, 100 and 350, and
    // a total of 400.
    e.pending->offset = bank->_totalLength;
    bank->_totalLength += e.sound.length;
    bank->_sounds.push_back(std::move(e.sound));
    bank->_pending.push_back(std::move(e.pending));
  }
  // Ahead of need: the music first (it starts with a level and is the longest), then the effects.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < bank->Count(); ++i)
      if ((bank->At(i).group == AudioGroup::Music) == (pass == 0)) bank->_aheadOrder.push_back(i);
  return bank;
}

std::shared_ptr<const SoundBank> SoundBank::LoadDefault() {
  // Engines made one after another (tests) share the bank of an unchanged file, and so the
  // samples it has rendered.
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
  // The text is compared, not the path or a file time. A hit also skips the warnings, which were
  // logged when the bank was built.
  if (cached && text == cachedText) return cached;
  const json::Json data = json::Json::parse(text, nullptr, false);
  if (data.is_discarded()) {
    Log::Error("[Audio] The sounds (" + path.string() + ") are not valid JSON; the game is silent");
    // A failure is not cached: the next call reads the file again, and an earlier good bank stays
    // in the cache.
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
  // lower_bound gives the first name not less than the one asked for, so equality must be checked:
  // with "blast" and "boss" in the bank, "boot" lands on "boss" and gives -1.
  return it != _sounds.end() && it->name == name ? static_cast<int>(it - _sounds.begin()) : -1;
}

}  // namespace platform::audio

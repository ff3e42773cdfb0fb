/*
 * Keeps typed key-value settings in memory as one JSON object, backed by a file in the data
 * directory. The file is read on first use, and a change rewrites it whole before the setter
 * returns. Getters fall back to the caller's default when the key is absent or holds another kind
 * of value. One recursive mutex covers the state, since setters call Save, which locks again.
 */
#include "platform/base/Preferences.h"

#include "platform/base/DataDirectory.h"
#include "platform/base/FileSystem.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Log.h"

#include <cstdint>
#include <mutex>
#include <system_error>
#include <utility>

namespace platform {

namespace {

struct PreferencesState {
  std::recursive_mutex mutex;
  bool loaded = false;
  json::Json values = json::Json::object();
};

PreferencesState& State() {
  static PreferencesState state;
  return state;
}

// Call with the mutex held.
json::Json& Values() {
  PreferencesState& state = State();
  if (state.loaded) return state.values;
  // Set before the file is read, so a failed load is not repeated at each access, and a log
  // listener that reads a preference during the error below does not start a second load.
  state.loaded = true;
  state.values = json::Json::object();

  const std::filesystem::path path = Preferences::FilePath();
  // No file yet is normal on a first run, so nothing is logged.
  if (!Storage::Current().Exists(path)) return state.values;
  std::string text;
  std::string error;
  if (!ReadFile(path, text, &error)) {
    Log::Error("Cannot read preferences: " + error);
    return state.values;
  }
  json::Json parsed;
  if (!json::Parse(text, parsed, &error) || !parsed.is_object()) {
    Log::Error("Preferences file " + path.string() + " is corrupt and was ignored: " +
               (error.empty() ? std::string("not a JSON object") : error));
    return state.values;
  }
  state.values = std::move(parsed);
  return state.values;
}

// Call with the mutex held. The pointer leads into the shared object, so copy the value out before
// unlocking or changing anything.
const json::Json* Find(std::string_view key) {
  const json::Json& values = Values();
  auto it = values.find(key);
  return it == values.end() ? nullptr : &*it;
}

// Replaces a value of any earlier kind. If saving fails, the new value still holds in memory.
void Store(std::string_view key, json::Json value) {
  std::lock_guard lock(State().mutex);
  Values()[std::string(key)] = std::move(value);
  Preferences::Save();
}

}  // namespace

std::filesystem::path Preferences::FilePath() { return DataDirectory::Get() / "preferences.json"; }

void Preferences::SetInt(std::string_view key, int value) { Store(key, json::Json(value)); }

int Preferences::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(State().mutex);
  const json::Json* value = Find(key);
  if (value == nullptr || !value->is_number_integer()) return defaultValue;
  // The parser keeps non-negative integers as unsigned. Read as signed, 18446744073709551615 would
  // become -1 and pass the range check, so each kind is checked in its own type.
  if (value->is_number_unsigned()) {
    const auto raw = value->get<std::uint64_t>();
    return std::in_range<int>(raw) ? static_cast<int>(raw) : defaultValue;
  }
  const auto raw = value->get<std::int64_t>();
  return std::in_range<int>(raw) ? static_cast<int>(raw) : defaultValue;
}

void Preferences::SetFloat(std::string_view key, float value) {
  // Stored as a JSON float even when whole, so the kind survives a reload.
  Store(key, json::Json(json::FloatToJsonNumber(value)));
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard lock(State().mutex);
  const json::Json* value = Find(key);
  // Integers do not count: after SetInt of 1, GetFloat with a default of 0.5 returns 0.5.
  if (value == nullptr || !value->is_number_float()) return defaultValue;
  return static_cast<float>(value->get<double>());
}

void Preferences::SetString(std::string_view key, std::string_view value) { Store(key, json::Json(std::string(value))); }

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(State().mutex);
  const json::Json* value = Find(key);
  if (value == nullptr || !value->is_string()) return std::string(defaultValue);
  return value->get<std::string>();
}

bool Preferences::HasKey(std::string_view key) {
  std::lock_guard lock(State().mutex);
  return Find(key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
  std::lock_guard lock(State().mutex);
  json::Json& values = Values();
  auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  Save();
}

void Preferences::DeleteAll() {
  std::lock_guard lock(State().mutex);
  // Going through Values() marks the state as loaded; otherwise Save would read the old file and
  // write it back.
  Values() = json::Json::object();
  Save();
}

bool Preferences::Save() {
  std::lock_guard lock(State().mutex);
  const std::string text = json::Dump(Values());
  std::string error;
  if (!WriteFileAtomic(FilePath(), text, &error)) {
    Log::Error("Cannot save preferences: " + error);
    return false;
  }
  return true;
}

// Forgets only the memory; the next access reads the file again.
void Preferences::Reset() {
  std::lock_guard lock(State().mutex);
  State().loaded = false;
  State().values = json::Json::object();
}

}  // namespace platform

/*
 * Turns a resource name into a shared, typed object: looks in the cache, maps the name to a file,
 * parses it, applies the data edit and hands the JSON to the maker for the requested type. Root,
 * cache, edit and problem count sit in one state built on first use; a mutex guards all but the
 * count, which is atomic. Changing the root or the edit empties the cache, while objects already
 * handed out live on with their holders.
 */
#include "platform/base/SettingsAssets.h"

#include "platform/base/FileSystem.h"
#include "platform/base/Log.h"

#include <atomic>
#include <map>
#include <vector>
#include <mutex>
#include <system_error>

namespace platform {

namespace {

struct CachedAsset {
  std::type_index type;
  std::shared_ptr<void> asset;
};

struct SettingsAssetsState {
  // Recursive because Exists and LoadErased hold it while PathOf calls Root, which locks it again;
  // a plain mutex would deadlock.
  std::recursive_mutex mutex;
  // DefaultRoot runs while State() is still constructing its static, so it must not call State()
  // itself.
  std::filesystem::path root = SettingsAssets::DefaultRoot();
  std::map<std::string, CachedAsset, std::less<>> cache;
  std::atomic<int> problems{0};
  SettingsAssets::DataEdit edit;
};

SettingsAssetsState& State() {
  static SettingsAssetsState state;
  return state;
}

// Compares whole path components: "a..b" passes, while "a/../b" is refused even though it would
// stay under the root.
bool IsValidName(std::string_view name) {
  if (name.empty()) return false;
  const std::filesystem::path path(name);
  if (path.is_absolute() || path.has_root_path()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& keys) {
  std::string text;
  for (const auto& key : keys) {
    if (!text.empty()) text += ", ";
    text += key;
  }
  return text;
}

}  // namespace

std::filesystem::path SettingsAssets::DefaultRoot() {
  std::error_code ec;
  std::vector<std::filesystem::path> candidates;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Where this link cannot be read, ec is set and both executable-relative candidates are skipped.
  if (!ec && executable.has_parent_path()) {
    candidates.push_back(executable.parent_path() / "assets");
    // An installed tree moved as a whole: <prefix>/bin/gunner and <prefix>/share/gunner/assets.
    candidates.push_back(executable.parent_path().parent_path() / "share" / "gunner" / "assets");
  }
#ifdef GUNNER_INSTALL_DATA_DIR
  candidates.push_back(std::filesystem::path(GUNNER_INSTALL_DATA_DIR) / "assets");
#endif
  const std::filesystem::path source = std::filesystem::path(GUNNER_SOURCE_DIR) / "assets";
  for (const auto& candidate : candidates)
    if (Storage::Current().IsFolder(candidate)) return candidate;
  // Returned without a check, so the result may name a folder that does not exist.
  return source;
}

void SettingsAssets::SetRoot(std::filesystem::path root) {
  std::lock_guard lock(State().mutex);
  State().root = std::move(root);
  State().cache.clear();
}

std::filesystem::path SettingsAssets::Root() {
  std::lock_guard lock(State().mutex);
  return State().root;
}

std::filesystem::path SettingsAssets::PathOf(std::string_view resourceName) {
  if (!IsValidName(resourceName)) return {};
  std::filesystem::path path = Root() / std::filesystem::path(resourceName);
  // Appended rather than set as an extension: "boss.v2" gives "boss.v2.json", not "boss.json".
  path += ".json";
  return path;
}

bool SettingsAssets::Exists(std::string_view resourceName) {
  std::lock_guard lock(State().mutex);
  if (State().cache.find(resourceName) != State().cache.end()) return true;
  const std::filesystem::path path = PathOf(resourceName);
  return !path.empty() && Storage::Current().IsFile(path);
}

void SettingsAssets::Reset() {
  std::lock_guard lock(State().mutex);
  State().cache.clear();
  State().problems = 0;
}

int SettingsAssets::ProblemCount() { return State().problems.load(); }

void SettingsAssets::ReportProblem(std::string_view asset, const std::string& message) {
  ++State().problems;
  Log::Warning("Settings asset " + std::string(asset) + ": " + message);
}

void SettingsAssets::SetDataEdit(DataEdit edit) {
  std::lock_guard lock(State().mutex);
  State().edit = std::move(edit);
  State().cache.clear();
}

std::shared_ptr<void> SettingsAssets::LoadErased(std::string_view resourceName, std::type_index type,
                                                 MakeFunction make) {
  SettingsAssetsState& state = State();
  std::lock_guard lock(state.mutex);
  const std::string name(resourceName);

  if (auto it = state.cache.find(name); it != state.cache.end()) {
    // Load casts the returned pointer without a check, so this comparison is what keeps a cached
    // object from being used as another type.
    if (it->second.type != type) {
      ++state.problems;
      Log::Error("Settings asset '" + name + "' is already loaded as another type");
      return nullptr;
    }
    return it->second.asset;
  }

  const std::filesystem::path path = PathOf(name);
  if (path.empty()) {
    ++state.problems;
    Log::Error("Settings asset name '" + name + "' is not a name inside the assets folder");
    return nullptr;
  }
  // Not counted as a problem and, like the failures below, not cached: a file added later is found
  // by the next Load.
  if (!Storage::Current().IsFile(path)) return nullptr;

  std::string text;
  std::string error;
  if (!ReadFile(path, text, &error)) {
    ++state.problems;
    Log::Error("Cannot read settings asset " + path.string() + ": " + error);
    return nullptr;
  }
  json::Json data;
  if (!json::Parse(text, data, &error)) {
    ++state.problems;
    Log::Error("Settings asset " + path.string() + " is not valid JSON: " + error);
    return nullptr;
  }
  if (!data.is_object()) {
    ++state.problems;
    Log::Error("Settings asset " + path.string() + " does not hold a JSON object");
    return nullptr;
  }
  // Runs with the lock held and before make, so edited values meet the same checks as those in the
  // file.
  if (state.edit) state.edit(name, data);
  json::LoadResult result;
  std::shared_ptr<void> asset = make(data, result, path.string());
  if (!result.wrongTypeKeys.empty()) {
    ++state.problems;
    Log::Warning("Settings asset " + path.string() + ": fields of the wrong type kept their defaults: " +
                 Joined(result.wrongTypeKeys));
  }
  // Cached even when some fields kept their defaults, so those warnings are logged and counted
  // once, not at every Load.
  state.cache.insert_or_assign(name, CachedAsset{type, asset});
  return asset;
}

// Called by Make during a load; two warnings and a refusal add 3 to the count.
void SettingsAssets::ReportCheck(bool refused, const std::string& source, const std::string& message) {
  ++State().problems;
  const std::string line = "Settings asset " + source + ": " + message;
  if (refused) Log::Error(line);
  else Log::Warning(line);
}

void SettingsAssets::RegisterErased(std::string_view resourceName, std::type_index type,
                                    std::shared_ptr<void> asset) {
  std::lock_guard lock(State().mutex);
  State().cache.insert_or_assign(std::string(resourceName), CachedAsset{type, std::move(asset)});
}

}  // namespace platform

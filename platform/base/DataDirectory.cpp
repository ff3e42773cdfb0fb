/*
 * Resolves the data folder and holds its single-run lock. The override and the lock live in one
 * mutex-guarded state, and the environment is read again on each Get without an override. Dropping
 * the lock object is what releases the lock.
 */
#include "platform/base/DataDirectory.h"

#include "platform/base/Log.h"

#include "platform/base/Storage.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

namespace platform {

namespace {

struct DataDirectoryState {
  std::mutex mutex;
  std::optional<std::filesystem::path> overridePath;
  std::unique_ptr<StorageLock> lock;
};

DataDirectoryState& State() {
  static DataDirectoryState state;
  return state;
}

std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  // A relative value counts as unset, so the folder does not depend on the working directory.
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::filesystem::path DataDirectory::DefaultPath() {
  if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *xdg / "gunner";
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home / ".local" / "share" / "gunner";
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = ".";
  return temp / "gunner";
}

void DataDirectory::Set(std::filesystem::path path) {
  std::lock_guard lock(State().mutex);
  State().overridePath = std::move(path);
}

std::filesystem::path DataDirectory::Get() {
  std::filesystem::path path;
  {
    // The mutex covers only the choice of path and is released before the storage work. The path
    // is returned even when creating the folder fails.
    std::lock_guard lock(State().mutex);
    path = State().overridePath ? *State().overridePath : DefaultPath();
  }
  Storage& storage = Storage::Current();
  std::string error;
  if (!storage.IsFolder(path) && !storage.MakeFolders(path, &error)) Log::Error("Cannot create the data directory: " + error);
  return path;
}

bool DataDirectory::TryLock(std::string* holder, std::string* problem) {
  // Get locks the same non-recursive mutex, so it has to run before the guard below is taken.
  const std::filesystem::path path = Get() / ".lock";
  std::lock_guard lock(State().mutex);
  // While a lock is held, another call succeeds at once and leaves both output strings untouched.
  if (State().lock) return true;
  State().lock = Storage::Current().Lock(path, holder, problem);
  return State().lock != nullptr;
}

void DataDirectory::Unlock() {
  std::lock_guard lock(State().mutex);
  State().lock.reset();  // releases the lock
}

// Only the override goes; a held lock stays until Unlock.
void DataDirectory::Reset() {
  std::lock_guard lock(State().mutex);
  State().overridePath.reset();
}

}  // namespace platform

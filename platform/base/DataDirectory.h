#pragma once

// The per-user folder for saves, preferences and analytics: $XDG_DATA_HOME/gunner, else
// $HOME/.local/share/gunner, unless overridden with Set (tests, --data-dir).

#include <filesystem>
#include <string>

namespace platform {

class DataDirectory {
public:
  static void Set(std::filesystem::path path);
  // The current folder, created on first use. A folder that cannot be created is logged.
  static std::filesystem::path Get();
  // Drops the override.
  static void Reset();

  static std::filesystem::path DefaultPath();

  // One run per data folder: holds an advisory lock on "<folder>/.lock" until Unlock or the
  // process ends. False when another process holds it (`holder` then says which: its pid) or when
  // the lock cannot be taken at all (`problem` then says why: a folder, a link, a FIFO or an
  // unopenable file in its place). Only a plain file of one name, opened without following a link,
  // is locked and then written with this process's id; anything else is left untouched.
  static bool TryLock(std::string* holder = nullptr, std::string* problem = nullptr);
  static void Unlock();
};

}  // namespace platform

#pragma once

// The per-user folder for saves, preferences and analytics: $XDG_DATA_HOME/gunner, else
// $HOME/.local/share/gunner, unless overridden with Set (tests, --data-dir).

#include <filesystem>

namespace platform {

class DataDirectory {
public:
  static void Set(std::filesystem::path path);
  // The current folder, created on first use. A folder that cannot be created is logged.
  static std::filesystem::path Get();
  // Drops the override.
  static void Reset();

  static std::filesystem::path DefaultPath();
};

}  // namespace platform

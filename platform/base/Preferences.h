#pragma once

// Key-value preferences kept in "preferences.json" in the data directory. The file is read on
// first access and rewritten atomically after every change. Each key holds one kind of value;
// reading it as another kind (GetInt on a float) returns the default, as does a missing key.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class Preferences {
public:
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the file now. Returns false (logged) when it cannot be written.
  static bool Save();

  // Forgets the in-memory state; the next access reads the file again.
  static void Reset();

  static std::filesystem::path FilePath();
};

}  // namespace platform

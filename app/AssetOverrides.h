#pragma once
// What-if overrides of the designer data for one run: `--set FILE.field=value` (repeatable).
//
//   Zombies.normal.life=4            a field, by its keys from the file's top
//   WavePlan_0.enemyPerWave.2=7      an array element by its index from 0
//   Zombies.*.life*=2                `*` stands for every key or element; `*=` multiplies a number
//
// FILE is a settings asset inside the assets folder (letters, digits, `_`, `-` and `/` between
// names; never `..` nor an absolute path). The value is JSON (a number, true/false, a quoted
// string, an array); anything that is not JSON is taken as a plain string. Each override must
// reach at least one field that the file holds, and keeps its JSON kind: a number stays a number
// (a whole number stays whole: a product is rounded), a string a string. A bad override stops the
// run before it starts, with a message naming it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/JsonRecord.h"

namespace app {

struct AssetOverride {
  std::string file;                // the resource name
  std::vector<std::string> path;   // keys, indices or "*"
  bool multiply = false;
  platform::json::Json value;      // the new value, or the factor

  // Empty with `error` set for a malformed text.
  static std::optional<AssetOverride> Parse(const std::string& text, std::string& error);
};

class AssetOverrides {
public:
  static constexpr size_t kMaxOverrides = 64;
  static constexpr size_t kMaxTextLength = 512;
  static constexpr uintmax_t kMaxFileBytes = 1u << 20;

  // Parses every text and checks each against its file under `root`; empty with `error` set on
  // the first one that fails.
  static std::optional<std::vector<AssetOverride>> Check(const std::vector<std::string>& texts,
                                                         const std::filesystem::path& root, std::string& error);
  // Applies the overrides of `file` to its data; the number of fields changed by each, in order
  // (0 where an override has nothing to change in this data).
  static std::vector<int> Apply(const std::vector<AssetOverride>& overrides, const std::string& file,
                                platform::json::Json& data, std::string* error = nullptr);
};

}  // namespace app

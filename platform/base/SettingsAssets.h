#pragma once

// Settings assets: JSON files under one assets root, loaded by resource name into typed records.
// "enemies/zombie" reads <root>/enemies/zombie.json into a default-constructed record and
// overwrites the fields the file holds (see JsonRecord.h). Each name has one shared instance per
// run: a second Load returns the same object, so a change made through it is seen by every
// holder; take a json::Copy where an independent copy is wanted.
//
// Failures return nullptr: a missing file quietly; a malformed file, a name that leaves the root
// ("..", absolute paths) or a name already loaded as another type with an error in the log.
// Fields of the wrong type are logged as a warning and keep their defaults. A record with
// CheckFields (FieldChecks.h) is range-checked here: a value out of range is named in a warning
// and takes its default; a count beyond its maximum is named in an error and the whole asset
// takes the built-in defaults.

#include "platform/base/FieldChecks.h"
#include "platform/base/JsonRecord.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace platform {

class SettingsAssets {
public:
  // Also empties the cache. The default root is the first folder found of: assets/ beside the
  // executable, share/gunner/assets beside its bin/ folder (an install tree, wherever it was
  // moved), the data folder of the configured install prefix, the source tree's assets/ folder.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();
  static std::filesystem::path DefaultRoot();

  template <json::Record T>
  static std::shared_ptr<T> Load(std::string_view resourceName) {
    return std::static_pointer_cast<T>(LoadErased(resourceName, typeid(T), &Make<T>));
  }

  // Puts an in-memory asset in the cache under `resourceName`, replacing any cached one.
  template <json::Record T>
  static void Register(std::string_view resourceName, std::shared_ptr<T> asset) {
    RegisterErased(resourceName, typeid(T), std::move(asset));
  }

  // True when the name is cached or its file exists.
  static bool Exists(std::string_view resourceName);

  // The file a name maps to; empty for a rejected name.
  static std::filesystem::path PathOf(std::string_view resourceName);

  // Empties the cache (the root is kept) and sets the problem count back to 0.
  static void Reset();

  // Designer data that was refused or defaulted since the last Reset: one count per line logged
  // (an unreadable or malformed asset, a field of the wrong type, a value out of range, a refused
  // asset, and every problem reported through ReportProblem).
  static int ProblemCount();
  // For code that finds designer data unusable where it is used (a table shorter than a level):
  // logs "Settings asset <asset>: <message>" as a warning and counts it.
  static void ReportProblem(std::string_view asset, const std::string& message);

  // A change made to each file's data after it is parsed and before it is read into its record
  // (the overrides of a what-if run); empty for none. Set by the host around a run, like the
  // root; also empties the cache.
  using DataEdit = std::function<void(std::string_view resourceName, json::Json& data)>;
  static void SetDataEdit(DataEdit edit);

private:
  using MakeFunction = std::shared_ptr<void> (*)(const json::Json&, json::LoadResult&, const std::string& source);

  template <class T>
  static std::shared_ptr<void> Make(const json::Json& data, json::LoadResult& result, const std::string& source) {
    auto asset = std::make_shared<T>();
    result = json::Overwrite(*asset, data);
    if constexpr (json::HasFieldChecks<T>) {
      std::vector<std::string> warnings;
      std::string refusal;
      const bool accepted = json::FieldChecks::Run(*asset, warnings, refusal);
      for (const std::string& warning : warnings) ReportCheck(false, source, warning);
      if (!accepted) {
        ReportCheck(true, source, refusal + ": the asset is refused and the built-in defaults are used");
        asset = std::make_shared<T>(json::DefaultsOf<T>());
      }
    }
    return asset;
  }
  static void ReportCheck(bool refused, const std::string& source, const std::string& message);

  static std::shared_ptr<void> LoadErased(std::string_view resourceName, std::type_index type, MakeFunction make);
  static void RegisterErased(std::string_view resourceName, std::type_index type, std::shared_ptr<void> asset);
};

}  // namespace platform

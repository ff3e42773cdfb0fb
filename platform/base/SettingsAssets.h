#pragma once

// Settings assets: JSON files under one assets root, loaded by resource name into typed records.
// "enemies/zombie" reads <root>/enemies/zombie.json into a default-constructed record and
// overwrites the fields the file holds (see JsonRecord.h). Each name has one shared instance per
// run: a second Load returns the same object, so a change made through it is seen by every
// holder; take a json::Copy where an independent copy is wanted.
//
// Failures return nullptr: a missing file quietly; a malformed file, a name that leaves the root
// ("..", absolute paths) or a name already loaded as another type with an error in the log.
// Fields of the wrong type are logged as a warning and keep their defaults.

#include "platform/base/JsonRecord.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace platform {

class SettingsAssets {
public:
  // Also empties the cache. The default root is the source tree's assets/ folder.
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

  // Empties the cache (the root is kept).
  static void Reset();

private:
  using MakeFunction = std::shared_ptr<void> (*)(const json::Json&, json::LoadResult&);

  template <class T>
  static std::shared_ptr<void> Make(const json::Json& data, json::LoadResult& result) {
    auto asset = std::make_shared<T>();
    result = json::Overwrite(*asset, data);
    return asset;
  }

  static std::shared_ptr<void> LoadErased(std::string_view resourceName, std::type_index type, MakeFunction make);
  static void RegisterErased(std::string_view resourceName, std::type_index type, std::shared_ptr<void> asset);
};

}  // namespace platform

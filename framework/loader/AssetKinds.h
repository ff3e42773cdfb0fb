#pragma once
// Polymorphic settings assets: designer JSON objects whose "kind" field names the concrete type
// to build. Base is an abstract asset type offering
//   SetName(std::string), Name(), ReadJson(const json::Json&) -> json::LoadResult,
//   static void RegisterBuiltInKinds()   (called once before the first lookup, and after a reset)
// Kinds are registered by name; assets read from files are cached per resource name, one shared
// instance each, until the static reset.
//
// Failures (unknown kind, missing "kind", missing or malformed file) log an error with the
// "[Framework] " prefix and give null.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Storage.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/Log.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/StaticResets.h"

namespace framework::loader {

template <class Base>
class AssetKinds {
public:
  using Factory = std::function<std::shared_ptr<Base>()>;

  static void Register(std::string kind, Factory make) { State().factories[std::move(kind)] = std::move(make); }
  template <class K>
  static void Register() {
    Register(std::string(K::KindName), [] { return std::make_shared<K>(); });
  }
  static bool IsRegistered(std::string_view kind) {
    const auto& factories = State().factories;
    return factories.find(kind) != factories.end();
  }

  // A default instance of a registered kind, or null.
  static std::shared_ptr<Base> Make(std::string_view kind) {
    const auto& factories = State().factories;
    auto it = factories.find(kind);
    return it == factories.end() ? nullptr : it->second();
  }

  // From a designer object with a "kind" field. `defaultName` names the asset when the object
  // has no "name" of its own.
  static std::shared_ptr<Base> FromObject(const platform::json::Json& data, std::string_view defaultName,
                                          std::string_view where) {
    if (!data.is_object()) {
      platform::Log::Error("[Framework] " + std::string(where) + " is not a JSON object");
      return nullptr;
    }
    auto kindField = data.find("kind");
    if (kindField == data.end() || !kindField->is_string()) {
      platform::Log::Error("[Framework] " + std::string(where) + " has no \"kind\"");
      return nullptr;
    }
    const std::string kind = kindField->template get<std::string>();
    std::shared_ptr<Base> asset = Make(kind);
    if (!asset) {
      platform::Log::Error("[Framework] " + std::string(where) + " has an unknown kind \"" + kind + "\"");
      return nullptr;
    }
    if (!defaultName.empty()) asset->SetName(std::string(defaultName));
    const platform::json::LoadResult result = asset->ReadJson(data);
    if (!result.wrongTypeKeys.empty()) {
      std::string keys;
      for (const auto& key : result.wrongTypeKeys) keys += (keys.empty() ? "" : ", ") + key;
      platform::Log::Warning("[Framework] " + std::string(where) + ": fields of the wrong type kept their defaults: " +
                             keys);
    }
    return asset;
  }

  // An entry of a designer list: an inline object, the resource name of an asset file, or null
  // (no asset, quietly).
  static std::shared_ptr<Base> FromJson(const platform::json::Json& data, std::string_view where) {
    if (data.is_null()) return nullptr;
    if (data.is_string()) return Load(data.template get<std::string>());
    return FromObject(data, {}, where);
  }

  // The asset stored under a resource name, read once and then shared.
  static std::shared_ptr<Base> Load(std::string_view resourceName) {
    auto& loaded = State().loaded;
    if (auto it = loaded.find(resourceName); it != loaded.end()) return it->second;
    const std::string name(resourceName);
    const std::filesystem::path path = platform::SettingsAssets::PathOf(name);
    if (path.empty()) {
      platform::Log::Error("[Framework] Asset name '" + name + "' is not a name inside the assets folder");
      return nullptr;
    }
    std::string text;
    std::string error;
    platform::Storage& storage = platform::Storage::Current();
    if (!storage.IsFile(path)) {
      platform::Log::Error("[Framework] Asset '" + name + "' does not exist");
      return nullptr;
    }
    if (!storage.Read(path, text, &error)) {
      platform::Log::Error("[Framework] Cannot read asset '" + name + "': " + error);
      return nullptr;
    }
    platform::json::Json data;
    if (!platform::json::Parse(text, data, &error)) {
      platform::Log::Error("[Framework] Asset '" + name + "' is not valid JSON: " + error);
      return nullptr;
    }
    std::shared_ptr<Base> asset = FromObject(data, std::filesystem::path(name).filename().string(), "Asset '" + name + "'");
    if (asset) loaded.emplace(name, asset);
    return asset;
  }

private:
  struct Registry {
    std::map<std::string, Factory, std::less<>> factories;
    std::map<std::string, std::shared_ptr<Base>, std::less<>> loaded;
    bool builtInsRegistered = false;
  };

  static Registry& State() {
    static Registry registry;
    static const bool resetRegistered = platform::StaticResets::Register([] { registry = Registry{}; });
    (void)resetRegistered;
    if (!registry.builtInsRegistered) {
      registry.builtInsRegistered = true;
      Base::RegisterBuiltInKinds();
    }
    return registry;
  }
};

}  // namespace framework::loader

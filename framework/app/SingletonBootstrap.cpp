/*
 * Collects type descriptions during static initialisation and turns them into live singletons when
 * BeforeFirstScene runs. Components are made first, then settings assets, each group in
 * registration order.
 */
#include "framework/app/SingletonBootstrap.h"

#include <algorithm>

#include "framework/app/EventBus.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace framework::app {

// A function-local static, so the list exists even when another source file registers a type
// before this file's own statics are initialised.
std::vector<SingletonBootstrap::AutoInitializeType>& SingletonBootstrap::AutoInitializeTypes() {
  static std::vector<AutoInitializeType> types;
  return types;
}

std::vector<SingletonBootstrap::SettingsAssetType>& SingletonBootstrap::SettingsAssetTypes() {
  static std::vector<SettingsAssetType> types;
  return types;
}

bool SingletonBootstrap::AddAutoInitialize(AutoInitializeType type) {
  auto& types = AutoInitializeTypes();
  // Compares the type_info objects rather than their addresses, which may differ for one type
  // across shared libraries.
  if (std::none_of(types.begin(), types.end(), [&](const auto& t) { return *t.type == *type.type; }))
    types.push_back(std::move(type));
  // True for a duplicate as well; the value only lets a static initialiser make the call.
  return true;
}

bool SingletonBootstrap::AddSettingsAsset(SettingsAssetType type) {
  auto& types = SettingsAssetTypes();
  if (std::none_of(types.begin(), types.end(), [&](const auto& t) { return *t.type == *type.type; }))
    types.push_back(std::move(type));
  return true;
}

void SingletonBootstrap::BeforeFirstScene() {
  platform::Engine* engine = platform::Engine::Current();
  platform::Scene* scene = engine ? engine->scenes().GetActiveScene() : nullptr;
  if (!scene) {
    platform::Log::Error("[Framework] Singletons cannot be made before the first scene: no engine is running");
  } else {
    for (const AutoInitializeType& type : AutoInitializeTypes()) {
      if (type.exists()) continue;
      platform::SceneObject& holder = scene->CreateObject(FullTypeName(*type.type));
      type.create(holder);
      platform::DontDestroyOnLoad(holder);
    }
  }
  // Settings assets need no scene, so they load even after the error above.
  for (const SettingsAssetType& type : SettingsAssetTypes()) {
    if (!type.exists()) type.load(type.resourceName);
  }
}

}  // namespace framework::app

#pragma once
// The singletons made before the first scene. The application calls BeforeFirstScene() once,
// with an engine running and before it loads its first scene:
//   1 every registered SingletonAutoInitialize type gets a new root object named after the
//     type's full name, holding one instance, kept across scene loads;
//   2 every registered SingletonSettingsAsset type loads its asset by resource name and
//     initialises it; a missing asset is skipped silently and the type's Instance stays null. A
//     type with built-in defaults (a static Fallback()) whose file exists but cannot be used
//     (empty, malformed) gets them instead, with a warning.
// A type that already has an instance is left alone, so a second call only fills what is missing.
//
// Registrations describe types, not state: they are made once, from the source file that
// defines each type, and are kept by the static resets.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "framework/app/SingletonAutoInitialize.h"
#include "framework/app/SingletonSettingsAsset.h"
#include "platform/base/SettingsAssets.h"
#include "platform/core/SceneObject.h"

namespace framework::app {

class SingletonBootstrap {
public:
  template <class T>
  static bool RegisterAutoInitialize() {
    static_assert(std::is_base_of_v<SingletonAutoInitialize<T>, T>);
    return AddAutoInitialize({&typeid(T), [] { return T::Instance() != nullptr; },
                              [](platform::SceneObject& holder) { holder.AddComponent<T>(); }});
  }

  template <class T>
  static bool RegisterSettingsAsset() {
    static_assert(std::is_base_of_v<SingletonSettingsAsset<T>, T>);
    static_assert(requires { T::AssetAttribute.Filename(); },
                  "a settings-asset singleton names its resource with AssetAttribute");
    return AddSettingsAsset({&typeid(T), std::string(T::AssetAttribute.Filename()),
                             [] { return T::Instance() != nullptr; },
                             [](const std::string& resourceName) {
                               std::shared_ptr<T> asset = platform::SettingsAssets::Load<T>(resourceName);
                               if constexpr (requires { T::Fallback(); }) {
                                 // A file that is there but cannot be used (empty, malformed)
                                 // takes the type's built-in defaults rather than no instance.
                                 if (!asset && platform::SettingsAssets::Exists(resourceName)) {
                                   platform::SettingsAssets::ReportProblem(
                                       resourceName, "cannot be used; the built-in defaults are used");
                                   asset = std::make_shared<T>(T::Fallback());
                                 }
                               }
                               if (asset) asset->Initialize();
                             }});
  }

  static void BeforeFirstScene();

private:
  struct AutoInitializeType {
    const std::type_info* type;
    bool (*exists)();
    void (*create)(platform::SceneObject& holder);
  };
  struct SettingsAssetType {
    const std::type_info* type;
    std::string resourceName;
    bool (*exists)();
    void (*load)(const std::string& resourceName);
  };

  static bool AddAutoInitialize(AutoInitializeType type);
  static bool AddSettingsAsset(SettingsAssetType type);
  static std::vector<AutoInitializeType>& AutoInitializeTypes();
  static std::vector<SettingsAssetType>& SettingsAssetTypes();
};

}  // namespace framework::app

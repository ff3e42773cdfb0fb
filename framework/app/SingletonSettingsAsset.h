#pragma once
// SingletonSettingsAsset<T>: a settings asset type whose one designer-made asset is loaded by
// resource name before the first scene (SingletonBootstrap) and reached as T::Instance(). The
// type names its resource with a public constant and registers itself in its own source file:
//
//   class SaveMaster : public SingletonSettingsAsset<SaveMaster> {
//   public:
//     static constexpr SingletonSettingsAssetAttribute AssetAttribute{"SaveMaster"};
//     template <class V> void VisitFields(V& v) { ... }
//   };
//   [[maybe_unused]] static const bool registered = SingletonBootstrap::RegisterSettingsAsset<SaveMaster>();
//
// Instance() never loads: it is null until Initialize() ran on a loaded asset.

#include <memory>
#include <string_view>

#include "platform/core/StaticResets.h"

namespace framework::app {

struct SingletonSettingsAssetAttribute {
  std::string_view filename;
  constexpr std::string_view Filename() const { return filename; }
};

class SingletonSettingsAssetBase : public std::enable_shared_from_this<SingletonSettingsAssetBase> {
public:
  // Where the assets are authored in the source tree (not read at run time).
  static constexpr std::string_view RESOURCES_FOLDER = "assets";

  virtual ~SingletonSettingsAssetBase() = default;
  // Makes this asset its type's instance. The asset must be held by a std::shared_ptr.
  virtual void Initialize() = 0;
};

template <class T>
class SingletonSettingsAsset : public SingletonSettingsAssetBase {
public:
  static T* Instance() { return State().get(); }

  void Initialize() final {
    std::shared_ptr<SingletonSettingsAssetBase> self = weak_from_this().lock();
    if (!self) return;
    State() = std::static_pointer_cast<T>(std::move(self));
    OnInitialize();
  }

protected:
  SingletonSettingsAsset() = default;

private:
  static std::shared_ptr<T>& State() {
    static std::shared_ptr<T> instance;
    [[maybe_unused]] static const bool registered = platform::StaticResets::Register([] { State().reset(); });
    return instance;
  }

  virtual void OnInitialize() {}
};

}  // namespace framework::app

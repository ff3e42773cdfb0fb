#pragma once
// The per-type rule set of a Singleton<T>. A type states its rules with a public constant:
//
//   class MenuManager : public Singleton<MenuManager> {
//   public:
//     static constexpr SingletonAttribute Attribute{KeepAcrossScenesMode::Enable, MultipleInstanceMode::Replace,
//                                                   AutoCreateMode::Disable, DestroyMode::SceneObject};
//   };
//
// A type without one follows SingletonAttribute::Default().

#include <cstdint>

namespace framework::app {

enum class KeepAcrossScenesMode : int32_t { Enable = 0, Disable = 1 };
enum class MultipleInstanceMode : int32_t { Replace = 0, Ignore = 1 };
enum class AutoCreateMode : int32_t { Enable = 0, Disable = 1 };
enum class DestroyMode : int32_t { Component = 0, SceneObject = 1 };

class SingletonAttribute {
public:
  constexpr SingletonAttribute(KeepAcrossScenesMode keepAcrossScenes, MultipleInstanceMode multipleInstance,
                               AutoCreateMode autoCreate, DestroyMode destroy)
      : _keepAcrossScenes(keepAcrossScenes), _multipleInstance(multipleInstance), _autoCreate(autoCreate),
        _destroy(destroy) {}

  static constexpr SingletonAttribute Default() {
    return {KeepAcrossScenesMode::Enable, MultipleInstanceMode::Ignore, AutoCreateMode::Enable,
            DestroyMode::Component};
  }

  constexpr KeepAcrossScenesMode KeepAcrossScenes() const { return _keepAcrossScenes; }
  constexpr MultipleInstanceMode MultipleInstance() const { return _multipleInstance; }
  constexpr AutoCreateMode AutoCreate() const { return _autoCreate; }
  constexpr DestroyMode Destroy() const { return _destroy; }

  constexpr bool operator==(const SingletonAttribute&) const = default;

private:
  KeepAcrossScenesMode _keepAcrossScenes;
  MultipleInstanceMode _multipleInstance;
  AutoCreateMode _autoCreate;
  DestroyMode _destroy;
};

}  // namespace framework::app

#pragma once
// Singleton<T>: a component type with one current instance, reached as T::Instance().
//
// The current instance is found in the loaded scenes (the persistent one included) or, when the
// type's rules allow it, created on a new root object named after the type's full name. The
// type's SingletonAttribute decides whether the instance survives scene loads, whether a newcomer
// replaces the current instance or is destroyed, and whether a removal takes the whole object.
//
// The creation and destruction handlers belong to this base. A derived type extends them through
// OnSingletonCreate / OnSingletonDestroy, which run only on an instance that survived its own
// registration (a duplicate that registration destroys is also disabled, so none of its frame
// hooks run before it goes at the end of the frame). OnSingletonDestroy runs before the
// current instance is cleared, so Instance() still answers inside it.
//
// Surviving scene loads applies to singletons on root objects; one inside another object's tree
// lives and dies with that tree (a level's systems are reborn with each loaded level).
// Lookups skip objects and components already waiting for destruction. After the application
// quit notification a type neither finds nor creates again. Creation priority -1000: a singleton
// is created before the ordinary components of the same instantiation.

#include <concepts>
#include <type_traits>
#include <typeinfo>

#include "framework/app/SingletonAttribute.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticResets.h"

namespace framework::app {

namespace detail {

using ComponentMatcher = bool (*)(const platform::Component&);
// The first component accepted by `matches` on an active object of the loaded scenes, then of the
// persistent scene, skipping whatever waits for destruction.
platform::Component* FindFirstActiveComponent(ComponentMatcher matches);
// A new root object in the active scene of the current engine; null (logged) without an engine.
platform::SceneObject* CreateSingletonObject(const std::type_info& type);
void KeepAcrossScenes(platform::Component& component);
void DestroyComponentOrObject(platform::Component& component, bool wholeObject);

template <class T>
concept HasSingletonAttribute = requires {
  { T::Attribute } -> std::convertible_to<SingletonAttribute>;
};

}  // namespace detail

template <class T>
class Singleton : public platform::Component {
public:
  static constexpr int CreationPriority = -1000;

  static constexpr SingletonAttribute Rules() {
    if constexpr (detail::HasSingletonAttribute<T>) return T::Attribute;
    else return SingletonAttribute::Default();
  }

  // The current instance, looked up (and created, if the rules say so) when there is none.
  static T* Instance() {
    if (!State().instance.Get()) InstantiateInternal(nullptr, nullptr, false);
    return State().instance.Get();
  }

  // The current instance when one is registered; never looks up or creates.
  static T* CurrentInstance() { return State().instance.Get(); }

  // Registers `instance`, or forces a creation (on `sceneObject` when given) when none is found.
  static void Instantiate(T* instance, platform::SceneObject* sceneObject) {
    InstantiateInternal(instance, sceneObject, true);
  }

  // Destroys the current instance (its whole object when `wholeObject`), at the end of the frame.
  static void Uninstantiate(bool wholeObject) {
    if (T* current = State().instance.Get()) detail::DestroyComponentOrObject(*current, wholeObject);
  }

  static bool IsApplicationQuitting() { return State().onApplicationQuit; }

protected:
  Singleton() = default;

  virtual void OnInstantiate() {}
  // The current instance is being destroyed.
  virtual void OnUninstantiate() {}

private:
  struct StaticState {
    platform::Ref<T> instance;
    bool onApplicationQuit = false;
  };

  static StaticState& State() {
    static StaticState state;
    [[maybe_unused]] static const bool registered = platform::StaticResets::Register([] { State() = {}; });
    return state;
  }

  static void InstantiateInternal(T* instance, platform::SceneObject* sceneObject, bool forceCreate) {
    StaticState& state = State();
    if (state.onApplicationQuit) return;
    constexpr SingletonAttribute rules = Rules();
    if (T* current = state.instance.Get()) {
      if (instance == current) return;
      if (rules.MultipleInstance() == MultipleInstanceMode::Ignore) {
        if (instance) detail::DestroyComponentOrObject(*instance, rules.Destroy() == DestroyMode::SceneObject);
        return;
      }
      Uninstantiate(rules.Destroy() == DestroyMode::SceneObject);
    }
    state.instance.Reset(static_cast<T*>(detail::FindFirstActiveComponent(
        [](const platform::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; })));
    if (!state.instance.Get() && (forceCreate || rules.AutoCreate() == AutoCreateMode::Enable)) {
      if constexpr (std::is_default_constructible_v<T>) {
        platform::SceneObject* holder = sceneObject ? sceneObject : detail::CreateSingletonObject(typeid(T));
        if (holder) state.instance.Reset(&holder->AddComponent<T>());
      }
    }
    if (T* current = state.instance.Get(); current && rules.KeepAcrossScenes() == KeepAcrossScenesMode::Enable)
      detail::KeepAcrossScenes(*current);
  }

  void OnCreate() final {
    T* self = static_cast<T*>(this);
    if (State().instance.Get() != self) InstantiateInternal(self, nullptr, false);
    if (IsDestroyPending() || sceneObject().IsDestroyPending()) {
      SetEnabled(false);
      return;
    }
    _registered = true;
    OnSingletonCreate();
  }

  void OnDestroy() final {
    if (_registered) OnSingletonDestroy();
    StaticState& state = State();
    if (state.instance.Get() == static_cast<T*>(this)) {
      OnUninstantiate();
      state.instance.Reset();
    }
  }

  void OnApplicationQuit() final {
    State().onApplicationQuit = true;
    OnSingletonApplicationQuit();
  }

  virtual void OnSingletonCreate() {}
  virtual void OnSingletonDestroy() {}
  virtual void OnSingletonApplicationQuit() {}

  bool _registered = false;
};

}  // namespace framework::app

#pragma once
// SingletonAutoInitialize<T>: a component type of which one instance is made before the first
// scene (SingletonBootstrap) and kept across scene loads for the whole run. Instance() never
// creates; the newest created instance is the current one. Creation priority -1100.
//
// The type registers itself in its own source file:
//   [[maybe_unused]] static const bool registered = SingletonBootstrap::RegisterAutoInitialize<DeviceHelper>();

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/StaticResets.h"

namespace framework::app {

class SingletonAutoInitializeBase : public platform::Component {
public:
  static constexpr int CreationPriority = -1100;
};

template <class T>
class SingletonAutoInitialize : public SingletonAutoInitializeBase {
public:
  static T* Instance() { return State().Get(); }

protected:
  SingletonAutoInitialize() = default;

private:
  static platform::Ref<T>& State() {
    static platform::Ref<T> instance;
    [[maybe_unused]] static const bool registered = platform::StaticResets::Register([] { State().Reset(); });
    return instance;
  }

  void OnCreate() final {
    State().Reset(static_cast<T*>(this));
    OnSingletonCreate();
  }

  virtual void OnSingletonCreate() {}
};

}  // namespace framework::app

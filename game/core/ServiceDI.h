#pragma once
// The service registry: one slot per service interface, static and shared by every registry
// instance. Callers fetch a service as ServiceDI::get().GetSingle<IHapticService>().
//
// The first registry component created while none is current becomes the current registry;
// get() makes a bare registry (held here, in no scene) when there is none. A slot holds a shared
// instance, so a component that fetched a service keeps a working one after a later
// registration replaces the slot.

#include <memory>
#include <type_traits>

#include "game/core/IService.h"
#include "platform/core/Component.h"
#include "platform/core/StaticResets.h"

namespace game::core {

class ServiceDI : public platform::Component {
public:
  template <class T>
  struct Implementation {
    static std::shared_ptr<T>& ServiceInstance() {
      static std::shared_ptr<T> slot;
      [[maybe_unused]] static const bool registered =
          platform::StaticResets::Register([] { ServiceInstance().reset(); });
      return slot;
    }
  };

  // The current registry, made bare when there is none.
  static ServiceDI& get();

  // Replaces whatever T's slot held.
  template <class T>
  void RegisterSingle(std::shared_ptr<T> service) {
    static_assert(std::is_base_of_v<IService, T>, "services implement IService");
    Implementation<T>::ServiceInstance() = std::move(service);
  }

  // T's slot; empty until registered.
  template <class T>
  std::shared_ptr<T> GetSingle() const {
    return Implementation<T>::ServiceInstance();
  }

  static void Reset();

private:
  void OnCreate() override;
};

}  // namespace game::core

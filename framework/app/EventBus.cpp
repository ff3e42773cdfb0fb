/*
 * Turns type information into readable names and keeps one action per event type in a shared hub,
 * which is created on first use.
 */
#include "framework/app/EventBus.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/core/StaticResets.h"

namespace framework::app {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  // The demangler allocates its result with malloc, so it is released here after the copy; free
  // accepts null.
  std::free(demangled);
  return name;
}

BaseEventBusAction* EventBusHub::Find(std::type_index type) const {
  auto it = _eventBusActions.find(type);
  return it == _eventBusActions.end() ? nullptr : it->second.get();
}

BaseEventBusAction& EventBusHub::Bind(const EventType& type) {
  if (BaseEventBusAction* existing = Find(type.index)) {
    // A second binding is logged and gets the existing action, so the first one is not replaced.
    platform::Log::Error("EventBusAction already registered for type " + type.name);
    return *existing;
  }
  auto& slot = _eventBusActions[type.index];
  slot = type.make();
  return *slot;
}

EventBusHub& EventBus::Hub() {
  static std::unique_ptr<EventBusHub> hub;
  static const bool resetRegistered = platform::StaticResets::Register([] { hub.reset(); });
  (void)resetRegistered;
  // Makes the hub again after a static reset has cleared it.
  if (!hub) hub = std::make_unique<EventBusHub>();
  return *hub;
}

}  // namespace framework::app

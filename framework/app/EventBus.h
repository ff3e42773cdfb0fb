#pragma once
// A type-keyed event bus. Each event type is a class derived from EventBusAction<> (no
// argument) or EventBusAction<T> (one argument); the bus holds exactly one instance per type,
// made on first request:
//
//   struct OnCoinsCollected : framework::app::EventBusAction<int> {};
//   platform::ScopedConnection listening = EventBus::Get<OnCoinsCollected>().AddListener([](int coins) { ... });
//   EventBus::Get<OnCoinsCollected>().Invoke(5);
//   listening.Reset();
//
// Listeners run synchronously in the order they were added. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/base/Signal.h"

namespace framework::app {

class BaseEventBusAction {
public:
  virtual ~BaseEventBusAction() = default;
  virtual size_t ListenerCount() const = 0;
};

template <class... Args>
class EventBusAction : public BaseEventBusAction {
public:
  using Callback = std::function<void(Args...)>;

  // The listener stays until the returned connection is disconnected.
  platform::Connection AddListener(Callback callback) { return _callback.Subscribe(std::move(callback)); }
  void RemoveAllListener() { _callback.Clear(); }
  void Invoke(Args... args) { _callback.Raise(args...); }
  size_t ListenerCount() const override { return _callback.SubscriberCount(); }

private:
  platform::Signal<Args...> _callback;
};

// The demangled, namespace-qualified name of a type ("game::OnLevelStart").
std::string FullTypeName(const std::type_info& type);

// A run-time handle on an event type: its identity, its name and how to make an instance.
struct EventType {
  std::type_index index;
  std::string name;
  std::unique_ptr<BaseEventBusAction> (*make)();

  template <class E>
  static EventType Of() {
    static_assert(std::is_base_of_v<BaseEventBusAction, E>, "event types derive from EventBusAction");
    return EventType{typeid(E), FullTypeName(typeid(E)),
                     [] { return std::unique_ptr<BaseEventBusAction>(std::make_unique<E>()); }};
  }
};

class EventBusHub {
public:
  // The instance of E, bound on first request.
  template <class E>
  E& Get() {
    if (BaseEventBusAction* found = Find(typeid(E))) return static_cast<E&>(*found);
    return Bind<E>();
  }
  template <class E>
  E& Bind() {
    return static_cast<E&>(Bind(EventType::Of<E>()));
  }
  // Binding a type twice logs an error and returns the instance bound first.
  BaseEventBusAction& Bind(const EventType& type);

  bool IsBound(std::type_index type) const { return _eventBusActions.count(type) != 0; }
  size_t BoundCount() const { return _eventBusActions.size(); }
  // The listeners of every bound event type.
  size_t ListenerCount() const {
    size_t count = 0;
    for (const auto& [type, action] : _eventBusActions) count += action->ListenerCount();
    return count;
  }

private:
  BaseEventBusAction* Find(std::type_index type) const;

  std::unordered_map<std::type_index, std::unique_ptr<BaseEventBusAction>> _eventBusActions;
};

class EventBus {
public:
  template <class E>
  static E& Get() {
    return Hub().Get<E>();
  }
  // The one hub, made at first use; a static reset drops it with every listener.
  static EventBusHub& Hub();
};

}  // namespace framework::app

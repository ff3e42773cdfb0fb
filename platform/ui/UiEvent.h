#pragma once
// A UI component's signal (a button's click), in the UI's words: AddListener, Invoke,
// RemoveAllListeners. Listeners added while it is raised are not called by that raise; listeners
// removed while it is raised are not called after their removal, RemoveAllListeners included.

#include <cstddef>
#include <utility>

#include "platform/base/Signal.h"

namespace platform {

template <class... Args>
class UiEvent : public Signal<Args...> {
public:
  using Listener = typename Signal<Args...>::Handler;

  // The listener stays until the returned connection is disconnected (or held in a ScopedConnection).
  Connection AddListener(Listener listener) { return this->Subscribe(std::move(listener)); }
  void RemoveAllListeners() { this->Clear(); }
  size_t ListenerCount() const { return this->SubscriberCount(); }
  void Invoke(Args... args) { this->Raise(args...); }
};

}  // namespace platform

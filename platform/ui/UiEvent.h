#pragma once
// A list of listeners raised by a UI component (a button's click). Listeners added while it is
// raised are not called by that raise; listeners removed while it is raised are not called after
// their removal, RemoveAllListeners included.

#include <cstddef>
#include <functional>
#include <utility>

#include "platform/core/Signal.h"

namespace platform {

template <class... Args>
class UiEvent {
public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) { return _signal.Subscribe(std::move(listener)); }
  void RemoveListener(int id) { _signal.Unsubscribe(id); }
  void RemoveAllListeners() { _signal.Clear(); }
  size_t ListenerCount() const { return _signal.SubscriberCount(); }
  void Invoke(Args... args) { _signal.Raise(args...); }

private:
  Signal<Args...> _signal;
};

}  // namespace platform

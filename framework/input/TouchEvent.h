#pragma once
// Events of the touch manager. A OneShotEvent forgets its subscribers before it calls them, so
// each runs once, on the next occurrence only.

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Signal.h"

namespace framework::input {

template <class... Args>
using TouchEvent = platform::Signal<Args...>;

template <class... Args>
class OneShotEvent {
public:
  int Subscribe(std::function<void(Args...)> handler) {
    _handlers.emplace_back(++_lastId, std::move(handler));
    return _lastId;
  }
  void Unsubscribe(int id) {
    std::erase_if(_handlers, [id](const auto& h) { return h.first == id; });
  }
  void Raise(Args... args) {
    auto taken = std::move(_handlers);
    _handlers.clear();
    for (auto& [id, handler] : taken) handler(args...);
  }
  bool HasSubscribers() const { return !_handlers.empty(); }
  size_t SubscriberCount() const { return _handlers.size(); }
  void Clear() { _handlers.clear(); }

private:
  std::vector<std::pair<int, std::function<void(Args...)>>> _handlers;
  int _lastId = 0;
};

}  // namespace framework::input

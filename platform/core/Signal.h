#pragma once
// A multicast event: handlers are called synchronously in subscription order. Handlers added
// during a raise are not called by it; handlers removed during a raise are not called after
// their removal.

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace platform {

template <class... Args>
class Signal {
public:
  using Handler = std::function<void(Args...)>;

  int Subscribe(Handler handler) {
    int id = ++_lastId;
    _handlers.push_back({id, std::move(handler)});
    return id;
  }

  void Unsubscribe(int id) {
    for (size_t i = 0; i < _handlers.size(); ++i) {
      if (_handlers[i].id != id) continue;
      if (_raising > 0) {
        _handlers[i].id = 0;
        _dirty = true;
      } else {
        _handlers.erase(_handlers.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return;
    }
  }

  void Raise(Args... args) {
    ++_raising;
    const size_t count = _handlers.size();
    for (size_t i = 0; i < count; ++i) {
      if (_handlers[i].id == 0) continue;
      Handler& handler = _handlers[i].handler;
      handler(args...);
    }
    if (--_raising == 0 && _dirty) {
      std::erase_if(_handlers, [](const Entry& e) { return e.id == 0; });
      _dirty = false;
    }
  }

  bool HasSubscribers() const {
    for (const Entry& e : _handlers)
      if (e.id != 0) return true;
    return false;
  }
  size_t SubscriberCount() const {
    size_t n = 0;
    for (const Entry& e : _handlers) n += e.id != 0;
    return n;
  }
  void Clear() {
    if (_raising > 0) {
      for (Entry& e : _handlers) e.id = 0;
      _dirty = true;
    } else {
      _handlers.clear();
    }
  }

private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::deque<Entry> _handlers;  // stable references while a raise adds handlers
  int _lastId = 0;
  int _raising = 0;
  bool _dirty = false;
};

}  // namespace platform

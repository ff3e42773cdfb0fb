#pragma once
// The one multicast primitive of the code base.
//
//   Signal<Args...>      held by its owner, who alone raises it (a component keeps it private and
//                        hands out its Sink; a channel of static events is the owner of its own).
//   Sink<Args...>        what others see: Subscribe, SubscriberCount. A Signal is a Sink.
//   Connection           names one subscription; Disconnect() removes it (a no-op once removed or
//                        once the signal is gone).
//   ScopedConnection     a Connection that disconnects when it is reset, reassigned or destroyed;
//                        a subscriber holds one per subscription it must remove.
//
// Handlers are called synchronously in subscription order; a handler added during a raise waits
// for the next raise. What a raise does with a handler removed while it runs is the signal's
// policy, chosen when it is made:
//   SignalPolicy::SkipRemoved  not called after its removal (the default);
//   SignalPolicy::CallPresent  the raise calls exactly the handlers present when it began;
//   SignalPolicy::Once         a raise takes every handler present when it began, removes them all
//                              and then calls each: a subscription lives until the next raise.
//
// A handler subscribed with an owner that is an engine object (it has Id() and a static
// IsAlive(id)) is skipped and dropped once that object is dead, and a signal given a name says so
// in an error: a forgotten subscription never calls into a destroyed object.
//
// Main thread only. A raise allocates nothing; the handler list is made at the first Subscribe.
// A signal destroyed by one of its own handlers ends the raise under way safely: no handler is
// called after its signal is gone.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

enum class SignalPolicy : uint8_t { SkipRemoved, CallPresent, Once };

namespace signal_detail {

class CoreBase {
public:
  virtual ~CoreBase() = default;
  virtual void Disconnect(uint64_t id) = 0;
  virtual bool IsConnected(uint64_t id) const = 0;
};

// Reports the handlers of a dead owner dropped by the signal `name` (Signal.cpp: the log lives in
// this layer's sources, the template here stays free of it).
void ReportDeadOwner(std::string_view name);

}  // namespace signal_detail

class Connection {
public:
  Connection() = default;

  void Disconnect() {
    if (std::shared_ptr<signal_detail::CoreBase> core = _core.lock()) core->Disconnect(_id);
    _core.reset();
    _id = 0;
  }
  bool IsConnected() const {
    std::shared_ptr<signal_detail::CoreBase> core = _core.lock();
    return core && core->IsConnected(_id);
  }
  explicit operator bool() const { return IsConnected(); }

private:
  template <class... Args>
  friend class Sink;
  Connection(std::weak_ptr<signal_detail::CoreBase> core, uint64_t id) : _core(std::move(core)), _id(id) {}

  std::weak_ptr<signal_detail::CoreBase> _core;
  uint64_t _id = 0;
};

class ScopedConnection {
public:
  ScopedConnection() = default;
  ScopedConnection(Connection connection) : _connection(std::move(connection)) {}  // NOLINT: implicit on purpose
  ~ScopedConnection() { _connection.Disconnect(); }
  ScopedConnection(ScopedConnection&& other) noexcept : _connection(std::exchange(other._connection, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      _connection.Disconnect();
      _connection = std::exchange(other._connection, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;

  void Reset() { _connection.Disconnect(); }
  // Gives up the scope: the subscription stays.
  Connection Release() { return std::exchange(_connection, {}); }
  bool IsConnected() const { return _connection.IsConnected(); }
  explicit operator bool() const { return IsConnected(); }

private:
  Connection _connection;
};

template <class... Args>
class Sink {
public:
  using Handler = std::function<void(Args...)>;

  // Not copied: a copy would share or split the subscriptions. Moved, the subscriptions (and
  // their connections) go with it; what the target held is dropped.
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  Sink(Sink&& other) noexcept
      : _core(std::move(other._core)), _policy(other._policy), _name(other._name) {}
  Sink& operator=(Sink&& other) noexcept {
    if (this != &other) {
      Orphan();
      _core = std::move(other._core);
      _policy = other._policy;
      _name = other._name;
    }
    return *this;
  }

  Connection Subscribe(Handler handler) { return Add(std::move(handler), nullptr, 0, nullptr); }

  // A handler bound to an owner: skipped and dropped once the owner, an engine object, is dead;
  // RemoveAll(owner) removes everything the owner added.
  template <class O>
  Connection Subscribe(O* owner, Handler handler) {
    auto [key, alive] = OwnerProbe(owner);
    return Add(std::move(handler), owner, key, alive);
  }
  template <class O, class C>
    requires std::is_base_of_v<C, O>
  Connection Subscribe(O* owner, void (C::*method)(Args...)) {
    C* target = owner;
    return Subscribe(owner, Handler([target, method](Args... args) { (target->*method)(args...); }));
  }

  void RemoveAll(const void* owner) {
    if (!_core || !owner) return;
    for (Entry& entry : _core->entries)
      if (!entry.removed && entry.owner == owner) _core->Remove(entry, _core->serial);
    _core->Compact();
  }

  bool HasSubscribers() const { return _core && _core->live > 0; }
  size_t SubscriberCount() const { return _core ? _core->live : 0; }
  size_t SubscriberCount(const void* owner) const {
    size_t count = 0;
    if (_core)
      for (const Entry& entry : _core->entries) count += !entry.removed && entry.owner == owner;
    return count;
  }

protected:
  constexpr explicit Sink(SignalPolicy policy, std::string_view name) : _policy(policy), _name(name) {}
  ~Sink() { Orphan(); }

  void RaiseAll(Args... args) {
    if (!_core || _core->live == 0) return;
    // Held for the raise, with what the raise reads of the signal: a handler may destroy it.
    const std::shared_ptr<Core> hold = _core;
    const SignalPolicy policy = _policy;
    const std::string_view name = _name;
    Core& core = *hold;
    const uint64_t serial = ++core.serial;
    ++core.raising;
    const size_t count = core.entries.size();
    if (policy == SignalPolicy::Once)
      for (size_t i = 0; i < count; ++i)
        if (!core.entries[i].removed) core.Remove(core.entries[i], serial);
    bool droppedDead = false;
    for (size_t i = 0; i < count && !core.orphaned; ++i) {
      Entry& entry = core.entries[i];
      if (!Calls(policy, entry, serial)) continue;
      if (entry.alive && !entry.alive(entry.ownerKey)) {
        if (!entry.removed) core.Remove(entry, core.serial);
        entry.alive = nullptr;
        entry.removedAt = 0;  // never called again, by this raise or an outer one
        droppedDead = true;
        continue;
      }
      entry.handler(args...);
    }
    if (--core.raising == 0) core.Compact();
    if (droppedDead && !name.empty()) signal_detail::ReportDeadOwner(name);
  }

  void RemoveEvery() {
    if (!_core) return;
    for (Entry& entry : _core->entries)
      if (!entry.removed) _core->Remove(entry, _core->serial);
    _core->Compact();
  }

private:
  struct Entry {
    uint64_t id = 0;
    bool removed = false;
    uint64_t removedAt = 0;  // the raise serial current when it was removed
    const void* owner = nullptr;
    uint64_t ownerKey = 0;
    bool (*alive)(uint64_t) = nullptr;
    Handler handler;
  };

  struct Core final : signal_detail::CoreBase {
    std::deque<Entry> entries;  // stable references while a raise adds handlers
    uint64_t serial = 0;
    uint64_t lastId = 0;
    size_t live = 0;
    int raising = 0;
    bool orphaned = false;  // its signal is gone: a raise under way stops

    void Remove(Entry& entry, uint64_t at) {
      entry.removed = true;
      entry.removedAt = at;
      --live;
    }
    void Compact() {
      if (raising > 0) return;
      std::erase_if(entries, [](const Entry& e) { return e.removed; });
    }
    void Disconnect(uint64_t id) override {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->id != id) continue;
        if (it->removed) return;
        if (raising > 0) {
          Remove(*it, serial);  // dropped when the raise ends
        } else {
          --live;
          entries.erase(it);
        }
        return;
      }
    }
    bool IsConnected(uint64_t id) const override {
      for (const Entry& entry : entries)
        if (entry.id == id) return !entry.removed;
      return false;
    }
  };

  static bool Calls(SignalPolicy policy, const Entry& entry, uint64_t serial) {
    switch (policy) {
      case SignalPolicy::SkipRemoved: return !entry.removed;
      case SignalPolicy::CallPresent: return !entry.removed || entry.removedAt >= serial;
      case SignalPolicy::Once: return entry.removed && entry.removedAt == serial;
    }
    return false;
  }

  template <class O>
  static std::pair<uint64_t, bool (*)(uint64_t)> OwnerProbe(O* owner) {
    if constexpr (requires { O::IsAlive(owner->Id()); }) {
      using Id = decltype(owner->Id());
      static_assert(std::is_trivially_copyable_v<Id> && sizeof(Id) <= sizeof(uint64_t));
      if (!owner) return {0, nullptr};
      uint64_t key = 0;
      const Id id = owner->Id();
      std::memcpy(&key, &id, sizeof(Id));
      return {key, [](uint64_t k) {
                Id unpacked{};
                std::memcpy(static_cast<void*>(&unpacked), &k, sizeof(Id));
                return O::IsAlive(unpacked);
              }};
    } else {
      return {0, nullptr};
    }
  }

  Connection Add(Handler handler, const void* owner, uint64_t ownerKey, bool (*alive)(uint64_t)) {
    if (!handler) return {};
    if (!_core) _core = std::make_shared<Core>();
    Entry& entry = _core->entries.emplace_back();
    entry.id = ++_core->lastId;
    entry.owner = owner;
    entry.ownerKey = ownerKey;
    entry.alive = alive;
    entry.handler = std::move(handler);
    ++_core->live;
    return Connection(std::weak_ptr<signal_detail::CoreBase>(_core), entry.id);
  }

  void Orphan() {
    if (_core) _core->orphaned = true;
  }

  std::shared_ptr<Core> _core;
  SignalPolicy _policy;
  std::string_view _name;
};

template <class... Args>
class Signal : public Sink<Args...> {
public:
  constexpr Signal() : Sink<Args...>(SignalPolicy::SkipRemoved, {}) {}
  // `name` (a literal or other lasting text) names the signal in its error messages.
  constexpr explicit Signal(SignalPolicy policy, std::string_view name = {}) : Sink<Args...>(policy, name) {}
  constexpr explicit Signal(std::string_view name, SignalPolicy policy = SignalPolicy::SkipRemoved)
      : Sink<Args...>(policy, name) {}

  void Raise(Args... args) { this->RaiseAll(args...); }
  // Removes every subscription; raises under way call no more of them.
  void Clear() { this->RemoveEvery(); }
  Sink<Args...>& AsSink() { return *this; }
};

}  // namespace platform

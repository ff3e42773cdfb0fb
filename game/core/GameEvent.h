#pragma once
// GameEvent<Args...>: one static multicast event of the game's channels (GridEvents, ...).
//
// - Handlers are (owner, member function) pairs, or (owner, function) pairs identified by the
//   token Subscribe returns. The same pair added twice is called twice; Unsubscribe removes the
//   most recently added equal pair and ignores a pair that is not there; RemoveAll(owner) drops
//   everything an owner added.
// - Raise calls the handlers synchronously in subscription order. It calls exactly the handlers
//   present when it began: one added during the raise waits for the next raise, one removed
//   during the raise is still called by it. With no handlers it does nothing.
// - An owner that is an engine object and was destroyed without unsubscribing is skipped, its
//   handlers are dropped and an error names the event: subscribers must remove their handlers
//   on destruction, and this keeps a forgotten one from calling into a dead object.
//
// The handler list is shared copy-on-write with the raises in progress, so a raise allocates
// nothing; only a change made while a raise runs copies the list.

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Object.h"

namespace game::core {

template <class... Args>
class GameEvent {
public:
  using Function = std::function<void(Args...)>;

  constexpr explicit GameEvent(std::string_view name = "event") : _name(name) {}
  GameEvent(const GameEvent&) = delete;
  GameEvent& operator=(const GameEvent&) = delete;

  template <class O, class C>
    requires std::is_base_of_v<C, O>
  void Subscribe(O* owner, void (C::*method)(Args...)) {
    Entry entry = MakeEntry(owner);
    entry.method = MethodKey::Of(method);
    C* target = owner;
    entry.call = [target, method](Args... args) { (target->*method)(args...); };
    Mutable().push_back(std::move(entry));
  }

  template <class O, class C>
    requires std::is_base_of_v<C, O>
  void Unsubscribe(O* owner, void (C::*method)(Args...)) {
    const MethodKey key = MethodKey::Of(method);
    const void* identity = owner;
    RemoveLast([&](const Entry& e) { return e.owner == identity && e.token == 0 && e.method == key; });
  }

  // Returns the token that removes this handler.
  template <class O>
  int Subscribe(O* owner, Function handler) {
    Entry entry = MakeEntry(owner);
    const int token = ++_lastToken;
    entry.token = token;
    entry.call = std::move(handler);
    Mutable().push_back(std::move(entry));
    return token;
  }

  void Unsubscribe(int token) {
    if (token == 0) return;
    RemoveLast([&](const Entry& e) { return e.token == token; });
  }

  void RemoveAll(const void* owner) {
    if (!Contains([&](const Entry& e) { return e.owner == owner; })) return;
    std::erase_if(Mutable(), [&](const Entry& e) { return e.owner == owner; });
  }

  void Raise(Args... args) {
    if (!_entries || _entries->empty()) return;
    const std::shared_ptr<const std::vector<Entry>> snapshot = _entries;
    bool foundDead = false;
    for (const Entry& entry : *snapshot) {
      if (entry.ownerIsObject && !platform::Object::IsAlive(entry.ownerId)) {
        foundDead = true;
        continue;
      }
      entry.call(args...);
    }
    if (foundDead) DropDeadOwners();
  }

  bool HasSubscribers() const { return _entries && !_entries->empty(); }
  int SubscriberCount() const { return _entries ? static_cast<int>(_entries->size()) : 0; }
  int SubscriberCount(const void* owner) const {
    int count = 0;
    if (_entries)
      for (const Entry& e : *_entries) count += e.owner == owner;
    return count;
  }

  void Clear() { _entries.reset(); }

private:
  // A member function pointer kept as bytes, compared through its own type.
  struct MethodKey {
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    bool (*equal)(const MethodKey&, const MethodKey&) = nullptr;

    template <class M>
    static MethodKey Of(M method) {
      static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
      MethodKey key;
      std::memcpy(key.bytes.data(), &method, sizeof(M));
      key.equal = [](const MethodKey& a, const MethodKey& b) {
        M ma, mb;
        std::memcpy(&ma, a.bytes.data(), sizeof(M));
        std::memcpy(&mb, b.bytes.data(), sizeof(M));
        return ma == mb;
      };
      return key;
    }
    bool operator==(const MethodKey& other) const {
      return equal != nullptr && equal == other.equal && equal(*this, other);
    }
  };

  struct Entry {
    const void* owner = nullptr;
    platform::ObjectId ownerId;
    bool ownerIsObject = false;
    int token = 0;
    MethodKey method;
    Function call;
  };

  template <class O>
  static Entry MakeEntry(O* owner) {
    Entry entry;
    entry.owner = owner;
    if constexpr (std::is_base_of_v<platform::Object, O>) {
      if (owner) {
        entry.ownerIsObject = true;
        entry.ownerId = static_cast<const platform::Object*>(owner)->Id();
      }
    }
    return entry;
  }

  // The list to change: a private copy while a raise still walks the current one.
  std::vector<Entry>& Mutable() {
    if (!_entries) _entries = std::make_shared<std::vector<Entry>>();
    else if (_entries.use_count() > 1) _entries = std::make_shared<std::vector<Entry>>(*_entries);
    return *_entries;
  }

  template <class P>
  bool Contains(P predicate) const {
    if (!_entries) return false;
    for (const Entry& e : *_entries)
      if (predicate(e)) return true;
    return false;
  }

  template <class P>
  void RemoveLast(P predicate) {
    if (!_entries) return;
    for (std::size_t i = _entries->size(); i-- > 0;) {
      if (!predicate((*_entries)[i])) continue;
      std::vector<Entry>& entries = Mutable();
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }

  void DropDeadOwners() {
    auto dead = [](const Entry& e) { return e.ownerIsObject && !platform::Object::IsAlive(e.ownerId); };
    if (!Contains(dead)) return;
    std::erase_if(Mutable(), dead);
    platform::Log::Error(std::string("[Events] ") + std::string(_name) +
                         ": dropped handlers of a destroyed object that never unsubscribed");
  }

  std::string_view _name;
  std::shared_ptr<std::vector<Entry>> _entries;
  int _lastToken = 0;
};

}  // namespace game::core

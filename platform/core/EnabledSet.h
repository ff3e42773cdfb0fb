#pragma once
// EnabledSet<T>: the components of type T that are enabled and active in a live scene now, for a
// reader that asks for them often (the bot's view of the board, the shop and the zombies)
// without walking the scenes. A type opts in by adding itself from its OnEnable and removing
// itself from its OnDisable. The engine calls OnDisable before every destruction, scene unload
// and shutdown, so the set never holds a destroyed component; one given for destruction (or on
// an object given for destruction) stays in it until the end of the frame.
//
// The order is not the tree order (a removal moves the last entry into the gap): a reader that
// needs tree order sorts. Changes() counts additions and removals, so a reader can keep what it
// worked out from the set while it holds.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/StaticResets.h"

namespace platform {

template <class T>
class EnabledSet {
public:
  static void Add(T& component) {
    State& s = Get();
    if (std::find(s.items.begin(), s.items.end(), &component) != s.items.end()) return;
    s.items.push_back(&component);
    ++s.changes;
  }
  static void Remove(T& component) {
    State& s = Get();
    auto it = std::find(s.items.begin(), s.items.end(), &component);
    if (it == s.items.end()) return;
    *it = s.items.back();
    s.items.pop_back();
    ++s.changes;
  }
  static std::span<T* const> Items() { return Get().items; }
  static uint64_t Changes() { return Get().changes; }

private:
  struct State {
    State() { items.reserve(64); }
    std::vector<T*> items;
    uint64_t changes = 0;
  };
  static State& Get() {
    static State state;
    static const bool registered = StaticResets::Register([] {
      state.items.clear();
      ++state.changes;
    });
    (void)registered;
    return state;
  }
};

}  // namespace platform

#pragma once
// The kinds of one wave: `countPerType[i]` zombies of `types[i]`, in list order.

#include <cstdint>
#include <vector>

#include "game/core/ZombieType.h"

namespace game::enemy {

struct ZombieTypesClass {
  std::vector<core::ZOMBIE_TYPE> types;
  std::vector<int32_t> countPerType;

  template <class V>
  void VisitFields(V& v) {
    v("types", types);
    v("countPerType", countPerType);
  }
  // At most 16 kinds per wave and 1000 zombies of one kind.
  template <class C>
  void CheckFields(C& c) {
    c.Size("types", types, 0, 16);
    c.Size("countPerType", countPerType, 0, 16);
    c.Each("countPerType", countPerType, 0, 1000);
  }
};

}  // namespace game::enemy

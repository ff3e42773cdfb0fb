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
};

}  // namespace game::enemy

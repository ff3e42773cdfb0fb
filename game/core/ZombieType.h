#pragma once

#include <cstdint>

namespace game::core {

// The kind of an enemy.
enum class ZOMBIE_TYPE : int32_t { NORMAL = 0, SPEED = 1, BIG = 2, NONE = 3 };

}  // namespace game::core

#pragma once
// Bit-mask helpers (menu tags are masks of one-based bit positions).

#include <vector>

#include <glm/vec2.hpp>

namespace framework::menus {

class MasksUtility {
public:
  // (p, k): p the largest power of two not above `value`, k its one-based bit position;
  // (0, 0) for 0 and (0, 1) for a negative value.
  static glm::ivec2 GreaterPowerOfTwoAndIndex(int value);
  // The one-based positions of the set bits, highest first (13 -> [4, 3, 1]); empty for 0 or a
  // negative mask.
  static std::vector<int> MaskIndexes(int mask);
};

}  // namespace framework::menus

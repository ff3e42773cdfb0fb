/*
 * Splits a mask into bit positions by repeatedly subtracting its highest power of two.
 */
#include "framework/menus/MasksUtility.h"

namespace framework::menus {

glm::ivec2 MasksUtility::GreaterPowerOfTwoAndIndex(int value) {
  if (value == 0) return {0, 0};
  if (value < 0) return {0, 1};
  int power = 1, index = 1;
  // Comparing with value / 2 keeps the doubling from overflowing; 13 stops at power 8, index 4.
  while (power <= value / 2) {
    power *= 2;
    ++index;
  }
  return {power, index};
}

std::vector<int> MasksUtility::MaskIndexes(int mask) {
  std::vector<int> indexes;
  if (mask <= 0) return indexes;
  while (mask > 0) {
    const glm::ivec2 bit = GreaterPowerOfTwoAndIndex(mask);
    indexes.push_back(bit.y);
    mask -= bit.x;
  }
  return indexes;
}

}  // namespace framework::menus

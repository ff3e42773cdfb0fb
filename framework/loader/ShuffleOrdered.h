#pragma once

#include <vector>

#include "platform/base/SubtractiveRandom.h"

namespace framework::loader {

// A seeded reordering into a new list: the first element stays first, and one draw `a` of the
// subtractive generator picks each following element at position a mod (elements remaining).
template <class T>
std::vector<T> ShuffleOrdered(const std::vector<T>& list, int seed) {
  std::vector<T> result;
  if (list.empty()) return result;
  const int draw = platform::SubtractiveRandom(seed).Next();
  std::vector<T> remaining(list);
  result.reserve(list.size());
  size_t position = 0;
  while (!remaining.empty()) {
    result.push_back(std::move(remaining[position]));
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(position));
    if (!remaining.empty()) position = static_cast<size_t>(draw) % remaining.size();
  }
  return result;
}

}  // namespace framework::loader

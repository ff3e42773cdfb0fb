#pragma once

// Knuth's subtractive generator in its common 56-slot form (the one behind the classic seeded
// System.Random), reproduced bit for bit so seeded sequences match designer expectations.

#include <array>
#include <cstdint>

namespace platform {

class SubtractiveRandom {
public:
  explicit SubtractiveRandom(int seed);

  // Non-negative, below 2147483647.
  int Next();
  // In [0, maxExclusive); 0 when maxExclusive <= 0 (a negative bound is logged).
  int Next(int maxExclusive);
  // In [min, maxExclusive); min when maxExclusive <= min (a reversed range is logged).
  int Next(int min, int maxExclusive);
  // In [0, 1).
  double NextDouble();

private:
  int InternalSample();
  double Sample();
  double SampleForLargeRange();

  std::array<std::int32_t, 56> _table{};
  int _next = 0;
  int _nextP = 21;
};

}  // namespace platform

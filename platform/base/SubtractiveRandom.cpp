/*
 * Produces a repeatable pseudo-random sequence from a seed by subtracting entries of a rolling
 * table. The constructor fills and mixes the table, InternalSample takes one step and writes its
 * result back, and the public draws scale that result. They share the same two indices, so the
 * number and order of calls decide what comes later.
 */
#include "platform/base/SubtractiveRandom.h"

#include "platform/base/Assert.h"
#include "platform/base/Log.h"

#include <fmt/format.h>

#include <climits>
#include <string>

namespace platform {

namespace {

constexpr std::int32_t kBig = INT_MAX;
constexpr std::int32_t kSeed = 161803398;

// Two's complement wrap-around, as the reference arithmetic does on overflow.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(int seed) {
  // Negating INT_MIN would overflow, so it maps to INT_MAX. Seeds 5 and -5 give the same sequence.
  const std::int32_t subtraction = seed == INT_MIN ? INT_MAX : (seed < 0 ? -seed : seed);
  std::int32_t mj = kSeed - subtraction;
  _table[55] = mj;
  std::int32_t mk = 1;
  // ii = (21 * i) % 55, stepped without a division.
  for (int i = 1, ii = 21; i < 55; ++i, ii = ii + 21 >= 55 ? ii + 21 - 55 : ii + 21) {
    _table[ii] = mk;
    mk = WrapSub(mj, mk);
    // Subtracting -INT_MAX adds INT_MAX, which lifts a negative difference: -1 becomes 2147483646.
    if (mk < 0) mk = WrapSub(mk, -kBig);
    mj = _table[ii];
  }
  // Each entry i takes away entry 1 + (i + 30) % 55: i + 31 up to i = 24, i - 24 from i = 25 on.
  const auto mix = [this](int i, int j) {
    _table[i] = WrapSub(_table[i], _table[j]);
    if (_table[i] < 0) _table[i] = WrapSub(_table[i], -kBig);
  };
  for (int pass = 1; pass < 5; ++pass) {
    for (int i = 1; i < 25; ++i) mix(i, i + 31);
    for (int i = 25; i < 56; ++i) mix(i, i - 24);
  }
  _next = 0;
  _nextP = 21;
}

int SubtractiveRandom::InternalSample() {
  // Slot 0 is never used: both indices run from 1 to 55 and wrap, with _nextP 21 steps ahead.
  if (++_next >= 56) _next = 1;
  if (++_nextP >= 56) _nextP = 1;
  std::int32_t value = WrapSub(_table[_next], _table[_nextP]);
  // Lowering INT_MAX by one keeps Sample below 1.
  if (value == kBig) --value;
  if (value < 0) value = WrapSub(value, -kBig);
  _table[_next] = value;
  return value;
}

double SubtractiveRandom::Sample() { return InternalSample() * (1.0 / kBig); }

double SubtractiveRandom::SampleForLargeRange() {
  int result = InternalSample();
  // The parity of a second draw gives the sign. The shift then maps -2147483646..2147483646 to
  // 0..4294967292, and dividing by 4294967293 keeps the result below 1.
  const bool negative = InternalSample() % 2 == 0;
  if (negative) result = -result;
  double d = result;
  d += INT_MAX - 1;
  d /= 2.0 * static_cast<unsigned>(INT_MAX) - 1;
  return d;
}

int SubtractiveRandom::Next() { return InternalSample(); }

int SubtractiveRandom::Next(int maxExclusive) {
  if (maxExclusive < 0) {
    Assert::Fail(fmt::format("SubtractiveRandom::Next: negative bound {}", maxExclusive));
    return 0;
  }
  return static_cast<int>(Sample() * maxExclusive);
}

int SubtractiveRandom::Next(int min, int maxExclusive) {
  if (min > maxExclusive) {
    Assert::Fail(fmt::format("SubtractiveRandom::Next: min {} is above max {}", min, maxExclusive));
    return min;
  }
  // 64 bits hold spans an int cannot, such as 4000000000 from -2000000000 to 2000000000. Such
  // spans use up two draws, smaller ones a single draw, even when min equals maxExclusive.
  const std::int64_t range = static_cast<std::int64_t>(maxExclusive) - min;
  if (range <= INT_MAX) return static_cast<int>(Sample() * static_cast<double>(range)) + min;
  return static_cast<int>(static_cast<std::int64_t>(SampleForLargeRange() * static_cast<double>(range)) + min);
}

double SubtractiveRandom::NextDouble() { return Sample(); }

}  // namespace platform

/*
 * Holds one generator state for the whole process: each draw advances it and each successful
 * seeding replaces it whole. The state is built on first use from the fixed seed, so drawing
 * before seeding is valid and repeatable. No lock guards it, so callers on several threads must
 * synchronise.
 */
#include "platform/base/IdRandom.h"

#include <array>
#include <exception>
#include <random>

namespace platform {

namespace {

constexpr std::uint64_t kFixedSeed = 0x6a09e667f3bcc908ull;

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// SplitMix advances the local copy of the seed for each word, so the four words differ and even
// seed 0 cannot give the all-zero state.
std::array<std::uint64_t, 4> Seeded(std::uint64_t seed) {
  std::array<std::uint64_t, 4> s{};
  for (std::uint64_t& word : s) word = SplitMix(seed);
  return s;
}

std::array<std::uint64_t, 4>& State() {
  static std::array<std::uint64_t, 4> state = Seeded(kFixedSeed);
  return state;
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void IdRandom::Seed(std::uint64_t seed) { State() = Seeded(seed); }

bool IdRandom::SeedFromDevice() {
  try {
    std::random_device device;
    // Filled apart from the live state, so a device that throws halfway leaves the old sequence
    // intact.
    std::array<std::uint64_t, 4> s{};
    for (std::uint64_t& word : s) word = (static_cast<std::uint64_t>(device()) << 32) | device();
    if ((s[0] | s[1] | s[2] | s[3]) == 0) return false;  // xoshiro's one state that never moves
    State() = s;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void IdRandom::Reset() { Seed(kFixedSeed); }

std::uint64_t IdRandom::Next() {
  std::array<std::uint64_t, 4>& s = State();
  const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

}  // namespace platform

#pragma once

// Random bits for identifiers (datastore element ids, unnamed store files), apart from the game's
// seeded sequence (Random.h): drawing an identifier never moves the gameplay numbers, and a run
// replayed with the same seed plays the same game whatever identifiers it makes.
//
// The executable seeds it from the operating system's random device at start (SeedFromDevice),
// so every run makes new identifiers; without that (tests) it starts from a fixed seed, and
// Seed(n) gives a repeatable sequence. xoshiro256**, seeded through splitmix64.

#include <cstdint>

namespace platform {

class IdRandom {
public:
  static std::uint64_t Next();
  static void Seed(std::uint64_t seed);
  // From std::random_device; false (and the fixed seed kept) when the device gives nothing.
  static bool SeedFromDevice();
  // Back to the fixed seed.
  static void Reset();
};

}  // namespace platform

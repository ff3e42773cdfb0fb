#pragma once

// The engine's one seedable source of uniform randomness (xorshift128). Only integer and basic
// float arithmetic is used, so a seed gives the same sequence on every platform.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace platform {

class Random {
public:
  struct State {
    std::uint32_t x = 0, y = 0, z = 0, w = 0;
    bool operator==(const State&) const = default;
  };

  static void InitState(std::uint32_t seed);
  static State GetState();
  static void SetState(const State& state);

  // Uniform in [0, 1], both ends included.
  static float Value();
  // Uniform in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform in [min, maxExclusive); min when maxExclusive <= min.
  static int Range(int min, int maxExclusive);
  static glm::vec2 InsideUnitCircle();
  static glm::vec3 InsideUnitSphere();
  static glm::vec3 OnUnitSphere();
  static std::uint32_t NextUInt();

  // Back to seed 0.
  static void Reset();
};

}  // namespace platform

/*
 * Draws all its numbers from one shared state of four 32-bit words. NextUInt advances that state
 * by one step; Value scales the result to a float, and the ranges and point samplers build on
 * these two. The samplers reject points and so use a varying number of steps, which means that one
 * extra call anywhere shifts all later results.
 */
#include "platform/base/Random.h"

#include <cmath>

namespace platform {

namespace {

// Adding 1 keeps the words from all being zero: seed 0 gives x = 0 but y = 1.
Random::State Seeded(std::uint32_t seed) {
  Random::State s;
  s.x = seed;
  s.y = s.x * 1812433253u + 1u;
  s.z = s.y * 1812433253u + 1u;
  s.w = s.z * 1812433253u + 1u;
  return s;
}

Random::State& Current() {
  static Random::State state = Seeded(0);
  return state;
}

// A point of the cube [-1, 1]^n with rejection until it lies in the unit ball. The loop ends with
// probability one; the cap only guards against a broken generator state.
constexpr int kMaxRejections = 64;

float Signed() { return Random::Value() * 2.0f - 1.0f; }

}  // namespace

void Random::InitState(std::uint32_t seed) { Current() = Seeded(seed); }
Random::State Random::GetState() { return Current(); }
void Random::SetState(const State& state) {
  Current() = state;
  // From an all-zero state NextUInt would return 0 forever, so seed 0 takes its place.
  if (state.x == 0 && state.y == 0 && state.z == 0 && state.w == 0) Current() = Seeded(0);
}
void Random::Reset() { InitState(0); }

std::uint32_t Random::NextUInt() {
  State& s = Current();
  std::uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  // The new word is also the result, so after four steps the state consists of the last four
  // outputs.
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return s.w;
}

float Random::Value() {
  // These 23 bits fit a float's significand, so the conversion is exact and a draw with all of
  // them set gives exactly 1.
  constexpr std::uint32_t kMask = 0x7FFFFFu;
  return static_cast<float>(NextUInt() & kMask) / static_cast<float>(kMask);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened to 64 bits because the difference can exceed an int: -2000000000 to 2000000000 spans
  // 4000000000, which still fits 32 unsigned bits. For 3 to 7 the span is 4, and a draw of 10
  // gives 3 + 10 % 4 = 5.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + NextUInt() % span);
}

glm::vec2 Random::InsideUnitCircle() {
  glm::vec2 p(0.0f);
  for (int i = 0; i < kMaxRejections; ++i) {
    p = {Signed(), Signed()};
    // Points outside the circle are dropped, not scaled inward, which keeps the density even.
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
  return glm::vec2(0.0f);
}

glm::vec3 Random::InsideUnitSphere() {
  for (int i = 0; i < kMaxRejections; ++i) {
    glm::vec3 p(Signed(), Signed(), Signed());
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
  return glm::vec3(0.0f);
}

glm::vec3 Random::OnUnitSphere() {
  for (int i = 0; i < kMaxRejections; ++i) {
    glm::vec3 p(Signed(), Signed(), Signed());
    const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
    // The lower bound avoids dividing by a length near zero; 1e-6 squared corresponds to a length
    // of 0.001.
    if (lengthSquared <= 1.0f && lengthSquared > 1e-6f) return p / std::sqrt(lengthSquared);
  }
  return glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace platform

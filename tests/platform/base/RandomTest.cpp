/*
 * Checks two generators: Random, called through static methods on one shared state, and
 * SubtractiveRandom, where each object runs its own sequence from its seed. The Random tests set a
 * seed before they draw, so their statistical bounds give the same verdict on every run.
 * SubtractiveRandom is held to fixed outputs, and its bounded draws to a second object with the
 * same seed, drawn in step.
 */
#include "platform/base/Random.h"
#include "platform/base/SubtractiveRandom.h"

#include "platform/base/Assert.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace platform {
namespace {

std::vector<std::uint32_t> Draws(int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
  return out;
}

TEST(RandomTest, SeedFixesTheSequence) {
  Random::InitState(1234);
  const auto first = Draws(16);
  Random::InitState(1234);
  EXPECT_EQ(Draws(16), first);
  Random::InitState(1235);
  EXPECT_NE(Draws(16), first);

  Random::InitState(0);
  const auto zero = Draws(4);
  // Seed 99 first moves the state away from seed 0, so the match shows that Reset goes back there.
  Random::InitState(99);
  Random::Reset();
  EXPECT_EQ(Draws(4), zero);

  Random::InitState(5);
  Draws(3);
  const Random::State saved = Random::GetState();
  const auto next = Draws(8);
  Random::SetState(saved);
  EXPECT_EQ(Draws(8), next);
}

TEST(RandomTest, RangesStayInBoundsAndCoverThem) {
  Random::InitState(7);
  std::array<int, 4> buckets{};
  float minValue = 1.0f;
  float maxValue = 0.0f;
  for (int i = 0; i < 4000; ++i) {
    const int r = Random::Range(-2, 2);
    ASSERT_GE(r, -2);
    ASSERT_LT(r, 2);
    ++buckets[static_cast<std::size_t>(r + 2)];

    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    minValue = std::min(minValue, v);
    maxValue = std::max(maxValue, v);

    const float f = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
  }
  // 4000 draws over 4 buckets average 1000 with a standard deviation of about 27, so 150 leaves
  // wide room for chance.
  for (int count : buckets) EXPECT_NEAR(count, 1000, 150);
  EXPECT_LT(minValue, 0.01f);
  EXPECT_GT(maxValue, 0.99f);

  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 1), 5);
  // The span here is 4294967295, more than an int holds, so a signed subtraction of the bounds
  // would overflow.
  const int wide = Random::Range(INT_MIN, INT_MAX);
  EXPECT_LT(wide, INT_MAX);
}

TEST(RandomTest, GeometricSamples) {
  Random::InitState(11);
  glm::vec3 sum(0.0f);
  for (int i = 0; i < 2000; ++i) {
    const glm::vec2 c = Random::InsideUnitCircle();
    ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
    const glm::vec3 s = Random::InsideUnitSphere();
    ASSERT_LE(s.x * s.x + s.y * s.y + s.z * s.z, 1.0f);
    const glm::vec3 o = Random::OnUnitSphere();
    ASSERT_NEAR(std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z), 1.0f, 1e-5f);
    sum += o;
  }
  // Evenly spread directions nearly cancel: the mean of 2000 has a length near 0.02, while a clear
  // lean to one side would show.
  EXPECT_LT(std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z) / 2000.0f, 0.1f);
}

TEST(SubtractiveRandomTest, KnownFirstOutputs) {
  struct Case {
    int seed;
    std::vector<int> outputs;
  };
  const std::vector<Case> cases = {
      {0, {1559595546, 1755192844}},
      {1, {534011718}},
      {42, {1434747710}},
  };
  for (const Case& c : cases) {
    SubtractiveRandom random(c.seed);
    for (int expected : c.outputs) EXPECT_EQ(random.Next(), expected) << "seed " << c.seed;
  }
}

TEST(SubtractiveRandomTest, SeedSignIsIgnoredAndIntMinActsAsIntMax) {
  auto sequence = [](int seed) {
    SubtractiveRandom random(seed);
    std::vector<int> out;
    for (int i = 0; i < 200; ++i) out.push_back(random.Next());
    return out;
  };
  EXPECT_EQ(sequence(-42), sequence(42));
  // -INT_MIN does not fit in an int, so this seed can't simply be negated as -42 can.
  EXPECT_EQ(sequence(INT_MIN), sequence(INT_MAX));
  EXPECT_NE(sequence(INT_MAX), sequence(INT_MAX - 1));
  for (int value : sequence(INT_MIN)) {
    ASSERT_GE(value, 0);
    ASSERT_LT(value, INT_MAX);
  }
}

TEST(SubtractiveRandomTest, BoundedDrawsFollowTheFirstSample) {
  // Every bounded draw scales the same underlying sample, so it can be checked against Next().
  SubtractiveRandom reference(3);
  SubtractiveRandom bounded(3);
  for (int i = 0; i < 100; ++i) {
    const double sample = reference.Next() / 2147483647.0;
    switch (i % 3) {
      case 0: EXPECT_EQ(bounded.Next(10), static_cast<int>(sample * 10)); break;
      // The cast comes before the shift: a sample of 0.37 gives 3 - 5 = -2, where casting 3.7 - 5
      // would give -1.
      case 1: EXPECT_EQ(bounded.Next(-5, 5), static_cast<int>(sample * 10) - 5); break;
      default: EXPECT_DOUBLE_EQ(bounded.NextDouble(), sample); break;
    }
  }

  SubtractiveRandom wide(9);
  for (int i = 0; i < 100; ++i) {
    const int v = wide.Next(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }

  // Bounds out of order are the caller's mistake: asserted, and a release build goes on.
  Log::SetStderrSink(false);
  LogCapture log;
  int asserts = 0;
  Assert::SetHandler([&](std::string_view) { ++asserts; });
  SubtractiveRandom bad(1);
  EXPECT_EQ(bad.Next(-3), 0);
  EXPECT_EQ(bad.Next(4, 2), 4);
  EXPECT_EQ(asserts, 2);
  EXPECT_EQ(log.Count(LogType::Assert), 2);
  // The handler refers to the local count, so it must not stay installed once the test returns;
  // without a fixture, the test resets this by hand.
  Assert::Reset();
  Log::Reset();
}

}  // namespace
}  // namespace platform

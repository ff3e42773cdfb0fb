// The trigonometry the simulation runs on: the nearest float to the true value (against long
// double), the same bits wherever it runs, and the C library's answers at zeros, infinities
// and NaN.

#include "platform/base/StableMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace {

using namespace platform;

// Whether `value` is the float nearest to `exact` (either neighbour when `exact` lies halfway).
bool Nearest(float value, long double exact) {
  const long double error = std::fabs(static_cast<long double>(value) - exact);
  const float below = std::nextafter(value, -std::numeric_limits<float>::infinity());
  const float above = std::nextafter(value, std::numeric_limits<float>::infinity());
  return error <= std::fabs(static_cast<long double>(below) - exact) &&
         error <= std::fabs(static_cast<long double>(above) - exact);
}

struct OneArgument {
  const char* name;
  float (*function)(float);
  long double (*exact)(long double);
  float from, to;
};

TEST(StableMath, EveryResultIsTheNearestFloat) {
  const OneArgument cases[] = {
      {"Sin", stable::Sin, [](long double x) { return std::sin(x); }, -10, 10},
      {"Sin of large angles", stable::Sin, [](long double x) { return std::sin(x); }, -5000, 5000},
      {"Cos", stable::Cos, [](long double x) { return std::cos(x); }, -10, 10},
      {"Tan", stable::Tan, [](long double x) { return std::tan(x); }, -1.5f, 1.5f},
      {"Tan past a quarter turn", stable::Tan, [](long double x) { return std::tan(x); }, -100, 100},
      {"Asin", stable::Asin, [](long double x) { return std::asin(x); }, -1, 1},
      {"Acos", stable::Acos, [](long double x) { return std::acos(x); }, -1, 1},
  };
  for (const OneArgument& c : cases) {
    int wrong = 0;
    constexpr int kSamples = 200000;
    for (int i = 0; i <= kSamples; ++i) {
      const float x = c.from + (c.to - c.from) * static_cast<float>(i) / kSamples;
      if (!Nearest(c.function(x), c.exact(x)) && ++wrong <= 3)
        ADD_FAILURE() << c.name << "(" << x << ") = " << c.function(x) << ", exactly " << static_cast<double>(c.exact(x));
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
  int wrong = 0;
  for (int i = -300; i <= 300; ++i)
    for (int j = -300; j <= 300; ++j) {
      const float y = static_cast<float>(i) / 37, x = static_cast<float>(j) / 41;
      if (!Nearest(stable::Atan2(y, x), std::atan2(static_cast<long double>(y), static_cast<long double>(x))))
        ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "Atan2";
}

// Values the game computes on every frame, with the bits every target must give. tan(30 degrees)
// is the camera's projection at a field of view of 60: glibc's tanf gives 0x3f13cd3b there and
// musl's 0x3f13cd3a (the nearest), which made the browser's runs drift from the desktop's.
TEST(StableMath, TheGamesOwnValuesHaveTheSameBitsEverywhere) {
  struct Bits {
    const char* what;
    float value;
    uint32_t bits;
  };
  const float halfFov = 60.0f * 0.01745329251994329576923690768489f / 2.0f;
  const Bits cases[] = {
      {"tan of half a field of view of 60", stable::Tan(halfFov), 0x3f13cd3au},
      {"sin of a quarter turn", stable::Sin(1.5707964f), 0x3f800000u},
      {"cos of 45 degrees", stable::Cos(0.78539819f), 0x3f3504f3u},
      {"atan2 of (1, 1)", stable::Atan2(1, 1), 0x3f490fdbu},
      {"acos of -1", stable::Acos(-1), 0x40490fdbu},
  };
  for (const Bits& c : cases) EXPECT_EQ(std::bit_cast<uint32_t>(c.value), c.bits) << c.what << ": " << c.value;
}

TEST(StableMath, ZerosInfinitiesAndNaNAnswerAsTheCLibraryDoes) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(stable::Sin(inf)));
  EXPECT_TRUE(std::isnan(stable::Cos(-inf)));
  EXPECT_TRUE(std::isnan(stable::Tan(nan)));
  EXPECT_TRUE(std::isnan(stable::Asin(1.0001f)));
  EXPECT_TRUE(std::isnan(stable::Acos(-1.0001f)));
  EXPECT_TRUE(std::isnan(stable::Asin(nan)));
  EXPECT_TRUE(std::isnan(stable::Atan2(nan, 1)));
  const float zeros[][2] = {{0.0f, 0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, -0.0f}, {0.0f, -3.0f}, {-0.0f, 2.0f},
                            {5.0f, 0.0f}, {-5.0f, -0.0f}, {inf, inf},   {-inf, 1.0f}, {1.0f, -inf},  {2.0f, inf}};
  for (const auto& [y, x] : zeros)
    EXPECT_EQ(std::bit_cast<uint32_t>(stable::Atan2(y, x)), std::bit_cast<uint32_t>(std::atan2(y, x)))
        << "atan2(" << y << ", " << x << ")";
  EXPECT_EQ(std::bit_cast<uint32_t>(stable::Sin(-0.0f)), std::bit_cast<uint32_t>(-0.0f)) << "the sign of zero";
  EXPECT_EQ(std::bit_cast<uint32_t>(stable::Tan(-0.0f)), std::bit_cast<uint32_t>(-0.0f)) << "the sign of zero";
  EXPECT_EQ(stable::Cos(0), 1.0f);
  EXPECT_EQ(stable::Asin(1), stable::Atan2(1, 0));
}

// Where the functions change their way of working (no change below 2^-13, a shorter series
// below 1/8, no reduction below 0.785, a short reduction below a million) the floats on both
// sides are still the nearest, and SinCos still gives the bits of Sin and Cos.
TEST(StableMath, TheEdgesBetweenTheWaysOfWorkingGiveTheNearestFloat) {
  const float edges[] = {1.220703125e-4f, 0.125f, 0.785f, 0.78539819f, 1.5707964f, 1e5f, 1e6f};
  int wrong = 0;
  for (float edge : edges)
    for (float sign : {1.0f, -1.0f}) {
      float x = sign * edge;
      for (int i = 0; i < 4; ++i) x = std::nextafter(x, 0.0f);
      for (int i = 0; i < 9; ++i, x = std::nextafter(x, sign * INFINITY)) {
        const long double exact = x;
        float sine = 0, cosine = 0;
        stable::SinCos(x, sine, cosine);
        const bool ok = Nearest(stable::Sin(x), std::sin(exact)) && Nearest(stable::Cos(x), std::cos(exact)) &&
                        Nearest(stable::Tan(x), std::tan(exact)) &&
                        std::bit_cast<uint32_t>(sine) == std::bit_cast<uint32_t>(stable::Sin(x)) &&
                        std::bit_cast<uint32_t>(cosine) == std::bit_cast<uint32_t>(stable::Cos(x));
        if (!ok && ++wrong <= 5) ADD_FAILURE() << "at " << x;
      }
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace

// The pair gives the bits of the two single calls: signed zeros, each quadrant, large and
// non-finite arguments.
TEST(StableMath, SinCosGivesTheBitsOfSinAndCos) {
  std::vector<float> arguments = {0.0f, -0.0f, 1e-30f, -1e-30f, 1e30f, -3e38f, INFINITY, -INFINITY, NAN};
  for (int i = -4000; i <= 4000; ++i) arguments.push_back(static_cast<float>(i) * 0.0123457f);
  int wrong = 0;
  for (float x : arguments) {
    float sine = 0, cosine = 0;
    stable::SinCos(x, sine, cosine);
    if (std::bit_cast<uint32_t>(sine) != std::bit_cast<uint32_t>(stable::Sin(x)) ||
        std::bit_cast<uint32_t>(cosine) != std::bit_cast<uint32_t>(stable::Cos(x)))
      ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

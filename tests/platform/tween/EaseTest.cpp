#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

using namespace platform;

namespace {

constexpr float kPi = 3.14159265358979f;

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InOutQuint, 0.25f, 16.0f * std::pow(0.25f, 5.0f)},
      {Ease::InSine, 0.5f, 1.0f - std::cos(kPi / 4.0f)},
      {Ease::InOutSine, 0.25f, (1.0f - std::cos(kPi / 4.0f)) / 2.0f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBack, 0.5f, 1.0f - 2.70158f / 8.0f + 1.70158f / 4.0f},
      {Ease::InBack, 0.5f, 2.70158f / 8.0f - 1.70158f / 4.0f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InExpo, 0.5f, 1.0f / 32.0f},
      {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseIsExactlyZeroAtTheStartAndOneAtTheEndAndClampsItsInput) {
  for (int i = 0; i <= static_cast<int>(Ease::Custom); ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, -3.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 7.0f), 1.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, NAN), 0.0f) << EaseName(e);
    for (float t = 0.05f; t < 1.0f; t += 0.05f) EXPECT_TRUE(std::isfinite(Evaluate(e, t))) << EaseName(e) << t;
  }
}

TEST(EaseTest, BackAndElasticOvershootWhileTheOthersStayInRange) {
  auto extremes = [](Ease e) {
    float lo = 0, hi = 1;
    for (int i = 1; i < 200; ++i) {
      float v = Evaluate(e, static_cast<float>(i) / 200.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  EXPECT_GT(extremes(Ease::OutBack).second, 1.09f);
  EXPECT_LT(extremes(Ease::InBack).first, -0.09f);
  EXPECT_GT(extremes(Ease::OutElastic).second, 1.1f);
  EXPECT_LT(extremes(Ease::InElastic).first, -0.1f);
  for (Ease e : {Ease::OutQuad, Ease::InOutSine, Ease::OutBounce, Ease::InOutExpo, Ease::InOutCirc}) {
    auto [lo, hi] = extremes(e);
    EXPECT_GE(lo, 0.0f) << EaseName(e);
    EXPECT_LE(hi, 1.0f) << EaseName(e);
  }
}

TEST(EaseTest, NamesRoundTrip) {
  for (int i = 0; i <= static_cast<int>(Ease::Custom); ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
  EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
  EXPECT_FALSE(EaseFromName("OutQuadratic").has_value());
}

}  // namespace

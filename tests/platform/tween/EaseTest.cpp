/*
 * Compares the engine's Evaluate with a second, independent set of easing equations and with
 * values worked out by hand. Value picks the equation for an ease and runs it from 0 to 1 over a
 * duration of 1, so both sides give progress for the same t. Further tests check the exact ends,
 * clamping, overshoot and names. Loops over all eases cast integers to Ease and count on Custom
 * being the last value, with no gaps from 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

using namespace platform;

// Robert Penner's easing equations in their original form: time t of duration d, from b by c.
// Written apart from the engine's ease set so that a change to either shows.
namespace penner {

constexpr double kPi = 3.14159265358979323846;
// Sets how far the back eases go past their ends: with this value OutBack peaks at about 1.1, near
// t = 0.58.
constexpr double kS = 1.70158;

double OutBounce(double t, double b, double c, double d) {
  // The condition also scales t to 0..1, and the branches below rely on that. Each arc is the same
  // parabola, moved so that its lowest point is at t = 0 and lifted so that it meets its
  // neighbours at 1. For t = 0.5 the second arc applies: t becomes -0.04545, and 7.5625 * t * t +
  // 0.75 gives 0.765625.
  if ((t /= d) < (1 / 2.75)) return c * (7.5625 * t * t) + b;
  if (t < (2 / 2.75)) {
    t -= (1.5 / 2.75);
    return c * (7.5625 * t * t + .75) + b;
  }
  if (t < (2.5 / 2.75)) {
    t -= (2.25 / 2.75);
    return c * (7.5625 * t * t + .9375) + b;
  }
  t -= (2.625 / 2.75);
  return c * (7.5625 * t * t + .984375) + b;
}
// Plays OutBounce backwards and takes it from c. The inner call gets 0 for b, since b would
// otherwise be subtracted; it is added once at the end. Halfway this is 1 - 0.765625 = 0.234375.
double InBounce(double t, double b, double c, double d) { return c - OutBounce(d - t, 0, c, d) + b; }

// Elastic with amplitude c and the standard periods: d * 0.3 for in and out, d * 0.45 in-out.
double InElastic(double t, double b, double c, double d) {
  // The wave has not died out at the start: without this line t = 0 would give about -0.0005
  // instead of b.
  if (t == 0) return b;
  if ((t /= d) == 1) return b + c;
  // The shift s is a quarter period, which puts the sine at -1 when t reaches its end, so the
  // curve arrives at b + c.
  const double p = d * .3, s = p / 4;
  t -= 1;
  return -(c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
double OutElastic(double t, double b, double c, double d) {
  if (t == 0) return b;
  if ((t /= d) == 1) return b + c;
  const double p = d * .3, s = p / 4;
  return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
double InOutElastic(double t, double b, double c, double d) {
  if (t == 0) return b;
  // Here t is scaled to 0..2, one unit for each half, so the end is 2 and not 1.
  if ((t /= d / 2) == 2) return b + c;
  const double p = d * (.3 * 1.5), s = p / 4;
  if (t < 1) {
    t -= 1;
    return -.5 * (c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
  }
  // Both halves shift t by 1, so at the middle the sine is -1 in each and they meet at half of c.
  t -= 1;
  return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * .5 + c + b;
}

double Value(Ease e, double t) {
  // With these values the general equations give plain progress from 0 to 1.
  const double b = 0, c = 1, d = 1;
  switch (e) {
    case Ease::Linear: return c * t / d + b;
    case Ease::InSine: return -c * std::cos(t / d * (kPi / 2)) + c + b;
    case Ease::OutSine: return c * std::sin(t / d * (kPi / 2)) + b;
    case Ease::InOutSine: return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
    case Ease::InQuad: t /= d; return c * t * t + b;
    case Ease::OutQuad: t /= d; return -c * t * (t - 2) + b;
    case Ease::InOutQuad:
      // The in-out cases double t inside the condition, so the code after it works on 0..2 in
      // either half. For t = 0.25 this gives t = 0.5 and a result of 0.125.
      if ((t /= d / 2) < 1) return c / 2 * t * t + b;
      t -= 1;
      return -c / 2 * (t * (t - 2) - 1) + b;
    case Ease::InCubic: t /= d; return c * t * t * t + b;
    case Ease::OutCubic: t = t / d - 1; return c * (t * t * t + 1) + b;
    case Ease::InOutCubic:
      if ((t /= d / 2) < 1) return c / 2 * t * t * t + b;
      t -= 2;
      return c / 2 * (t * t * t + 2) + b;
    case Ease::InQuart: t /= d; return c * t * t * t * t + b;
    case Ease::OutQuart: t = t / d - 1; return -c * (t * t * t * t - 1) + b;
    case Ease::InOutQuart:
      if ((t /= d / 2) < 1) return c / 2 * t * t * t * t + b;
      t -= 2;
      return -c / 2 * (t * t * t * t - 2) + b;
    case Ease::InQuint: t /= d; return c * t * t * t * t * t + b;
    case Ease::OutQuint: t = t / d - 1; return c * (t * t * t * t * t + 1) + b;
    case Ease::InOutQuint:
      if ((t /= d / 2) < 1) return c / 2 * t * t * t * t * t + b;
      t -= 2;
      return c / 2 * (t * t * t * t * t + 2) + b;
    // The power alone would start at 2 to the -10, about 0.001, so the start is returned directly;
    // OutExpo does the same for its end.
    case Ease::InExpo: return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b;
    case Ease::OutExpo: return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b;
    case Ease::InOutExpo:
      if (t == 0) return b;
      if (t == d) return b + c;
      if ((t /= d / 2) < 1) return c / 2 * std::pow(2, 10 * (t - 1)) + b;
      t -= 1;
      return c / 2 * (-std::pow(2, -10 * t) + 2) + b;
    case Ease::InCirc: t /= d; return -c * (std::sqrt(1 - t * t) - 1) + b;
    case Ease::OutCirc: t = t / d - 1; return c * std::sqrt(1 - t * t) + b;
    case Ease::InOutCirc:
      if ((t /= d / 2) < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
      t -= 2;
      return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
    case Ease::InBack: t /= d; return c * t * t * ((kS + 1) * t - kS) + b;
    case Ease::OutBack: t = t / d - 1; return c * (t * t * ((kS + 1) * t + kS) + 1) + b;
    case Ease::InOutBack: {
      // Larger than in the plain back eases, because each half covers only half of the change. The
      // halves meet at 0.5 whatever s is.
      const double s = kS * 1.525;
      if ((t /= d / 2) < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
      t -= 2;
      return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
    }
    case Ease::InElastic: return InElastic(t, b, c, d);
    case Ease::OutElastic: return OutElastic(t, b, c, d);
    case Ease::InOutElastic: return InOutElastic(t, b, c, d);
    case Ease::InBounce: return InBounce(t, b, c, d);
    case Ease::OutBounce: return OutBounce(t, b, c, d);
    case Ease::InOutBounce:
      // Each half runs a whole bounce at double speed and half height: t = 0.25 gives
      // InBounce(0.5) / 2, about 0.117.
      if (t < d / 2) return InBounce(t * 2, 0, c, d) * .5 + b;
      return OutBounce(t * 2 - d, 0, c, d) * .5 + c * .5 + b;
    case Ease::Custom: return t;  // a designer curve is evaluated by its tween; alone it is linear
  }
  // Reached by an ease that has no case above. NAN fails EXPECT_NEAR, so an ease added without its
  // equation here is reported.
  return NAN;
}

}  // namespace penner

namespace {

constexpr float kPi = 3.14159265358979f;

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Written as fractions or short formulas that can be checked by hand, such as 1 - 0.5 * 0.5 =
  // 0.75 for OutQuad halfway.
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

TEST(EaseTest, EveryEaseFollowsItsStandardEquationAcrossTheRange) {
  // Both halves of the in-out eases, each bounce arc, and the ends.
  const float points[] = {0.0f, 0.05f, 0.1f, 0.2f, 0.25f, 0.3f,  1.0f / 2.75f, 0.45f, 0.5f,
                          0.55f, 0.6f, 0.7f, 0.75f, 0.8f,  2.5f / 2.75f,  0.95f, 1.0f};
  for (int i = 0; i <= static_cast<int>(Ease::Custom); ++i) {
    const Ease e = static_cast<Ease>(i);
    // The reference works in double on the same float t, so the tolerance has to cover the
    // rounding of the float result.
    for (float t : points)
      EXPECT_NEAR(Evaluate(e, t), penner::Value(e, t), 2e-5) << EaseName(e) << " at " << t;
  }
}

TEST(EaseTest, EveryEaseIsExactlyZeroAtTheStartAndOneAtTheEndAndClampsItsInput) {
  for (int i = 0; i <= static_cast<int>(Ease::Custom); ++i) {
    const Ease e = static_cast<Ease>(i);
    // Exact comparison, so that a finished tween can land on its end value without a remainder.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, -3.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 7.0f), 1.0f) << EaseName(e);
    // NAN compares false with everything, so clamping by comparisons can let it through; it has to
    // count as the start.
    EXPECT_EQ(Evaluate(e, NAN), 0.0f) << EaseName(e);
    for (float t = 0.05f; t < 1.0f; t += 0.05f) EXPECT_TRUE(std::isfinite(Evaluate(e, t))) << EaseName(e) << t;
  }
}

TEST(EaseTest, BackAndElasticOvershootWhileTheOthersStayInRange) {
  auto extremes = [](Ease e) {
    // Starting from 0 and 1 means an ease that stays in range returns exactly these two, and an
    // overshoot moves one of them.
    float lo = 0, hi = 1;
    for (int i = 1; i < 200; ++i) {
      float v = Evaluate(e, static_cast<float>(i) / 200.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  // The limits lie a little inside the true peaks, as 199 samples may miss the highest point.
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
    // EaseFromName returns an optional; an empty one is unequal to e, so an unknown name fails
    // here too.
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
  EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
  // It begins with a valid name, so a match on the first letters is not enough.
  EXPECT_FALSE(EaseFromName("OutQuadratic").has_value());
}

}  // namespace

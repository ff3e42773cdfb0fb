/*
 * Turns normalised time into a blend ratio, and eases into names and back. Evaluate settles both
 * ends of the range first, so the formulas see only t strictly between 0 and 1. The power and
 * bounce curves are each built from one basic shape, mirrored for the opposite direction and
 * joined at half size for the in-out form. The name table is indexed by the enum's value.
 */
#include "platform/tween/Ease.h"

#include "platform/base/StableMath.h"

#include <array>
#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackInOut = kBackOvershoot * 1.525f;

// Four parabolas with the same curvature, each shifted to its own low point. As n is d squared,
// the first reaches 1 exactly at t = 1/d. For t = 0.5 the second applies: t becomes about -0.0455,
// and the result is 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InPower(float t, int power) {
  float r = t;
  for (int i = 1; i < power; ++i) r *= t;
  return r;
}
float OutPower(float t, int power) { return 1.0f - InPower(1.0f - t, power); }
// Both halves meet at 0.5. With power 2, t = 0.25 gives 0.5 * 0.5 * 0.5 = 0.125 and t = 0.75 gives
// 1 - 0.125 = 0.875.
float InOutPower(float t, int power) {
  return t < 0.5f ? InPower(2.0f * t, power) * 0.5f : 1.0f - InPower(2.0f - 2.0f * t, power) * 0.5f;
}

// Must stay in the enum's order, because both name lookups convert between index and ease by a
// plain cast.
constexpr std::array<std::string_view, 32> kNames = {
    "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",  "InOutQuart",  "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",      "OutCirc",
    "InOutCirc", "InBack",     "OutBack",      "InOutBack",  "InElastic", "OutElastic",  "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",  "Custom"};

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  // The end values cannot be left to the formulas: InExpo tends to 2^-10, about 0.001, at t = 0,
  // and OutExpo to about 0.999 at t = 1.
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - platform::stable::Cos(t * kPi * 0.5f);
    case Ease::OutSine: return platform::stable::Sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(platform::stable::Cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) * 0.5f;
    // The squared term wins early on, so the curve first dips below 0: at t = 0.5 it is about
    // 0.338 - 0.425 = -0.088.
    case Ease::InBack: return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: {
      float u = 2.0f * t;
      if (t < 0.5f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
      u -= 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
    }
    case Ease::InElastic:
      // The 10.75 puts the sine at -1 when t = 1, so the curve arrives at 1; the 0.75 in
      // OutElastic does the same for 0 at t = 0.
      return -std::exp2(10.0f * t - 10.0f) * platform::stable::Sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * platform::stable::Sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
      constexpr float c = 2.0f * kPi / 4.5f;
      // At t = 0.5 the angle is -1.125 * c, a quarter turn back, so s is -1 and both halves give
      // 0.5.
      float s = platform::stable::Sin((20.0f * t - 11.125f) * c);
      return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * s * 0.5f : std::exp2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    case Ease::Custom: return t;
  }
  // Reached by a value outside the enum, which then eases linearly.
  return t;
}

std::string_view EaseName(Ease ease) {
  // A negative value wraps to a huge index, so the one comparison below rejects it too.
  auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace platform

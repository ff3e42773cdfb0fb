#include "platform/base/StableMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

// This file must not let the compiler fuse a multiply and an add (CMakeLists.txt builds it
// with -ffp-contract=off): a fused step rounds once where the other target rounds twice.

namespace platform::stable {
namespace {

using detail::CosKernel;
using detail::kHalfPi1;
using detail::kHalfPi2;
using detail::kHalfPi3;
using detail::kNoReduction;
using detail::kShortReduction;
using detail::kTiny;
using detail::kTwoOverPi;
using detail::SinKernel;

constexpr double kPi = 3.141592653589793115997963468544185161590576171875;
constexpr double kHalfPi = 1.5707963267948965579989817342720925807952880859375;

// x = k * pi/2 + r with |r| <= pi/4 (a little more for huge x); returns k mod 4. Below
// kShortReduction this is detail::ShortReduce, the same steps.
int Reduce(double x, double& r) {
  const double k = std::floor(x * kTwoOverPi + 0.5);
  r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  // k is a whole number: below 2^52 its two's complement low bits are its quadrant (as
  // fmod(k, 4) gives it, negatives included) without a library call.
  if (std::fabs(k) < 4503599627370496.0) return static_cast<int>(static_cast<int64_t>(k) & 3);
  return static_cast<int>(std::fmod(k, 4.0) + 4.0) & 3;
}

// atan of t >= 0: halved twice by atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))) down to
// t <= tan(pi/16) ~ 0.2, then its series to t^25 (the next term is below 1e-19).
double AtanPositive(double t) {
  const bool inverted = t > 1.0;
  if (inverted) t = 1.0 / t;
  t = t / (1.0 + std::sqrt(1.0 + t * t));
  t = t / (1.0 + std::sqrt(1.0 + t * t));
  const double z = t * t;
  // p = 1 - z/3 + z^2/5 - ... + z^12/25, in Horner form from the top term down.
  double p = 1.0 / 25.0;
  for (int m = 23; m >= 1; m -= 2) p = (m % 4 == 1 ? 1.0 : -1.0) / m + z * p;
  const double a = 4.0 * t * p;
  return inverted ? kHalfPi - a : a;
}

}  // namespace

double SinD(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return x;  // keeps the sign of zero
  double r = 0;
  switch (Reduce(x, r)) {
    case 0: return SinKernel(r);
    case 1: return CosKernel(r);
    case 2: return -SinKernel(r);
    default: return -CosKernel(r);
  }
}

double CosD(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  double r = 0;
  switch (Reduce(x, r)) {
    case 0: return CosKernel(r);
    case 1: return -SinKernel(r);
    case 2: return -CosKernel(r);
    default: return SinKernel(r);
  }
}

double Atan2D(double y, double x) {
  // NaNs, zeros and infinities: the answers C's Annex F fixes, which every library gives exactly.
  if (std::isnan(x) || std::isnan(y) || x == 0 || y == 0 || std::isinf(x) || std::isinf(y)) return std::atan2(y, x);
  const double a = AtanPositive(std::fabs(y) / std::fabs(x));
  const double angle = x < 0 ? kPi - a : a;
  return y < 0 ? -angle : angle;
}

namespace detail {

float SinLarge(float x) { return static_cast<float>(SinD(x)); }
float CosLarge(float x) { return static_cast<float>(CosD(x)); }

void SinCosLarge(float x, float& sine, float& cosine) {
  if (!std::isfinite(x)) {
    sine = cosine = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  double r = 0;
  const int quadrant = Reduce(x, r);
  const double s = SinKernel(r), c = CosKernel(r);
  switch (quadrant) {
    case 0: sine = static_cast<float>(s), cosine = static_cast<float>(c); break;
    case 1: sine = static_cast<float>(c), cosine = static_cast<float>(-s); break;
    case 2: sine = static_cast<float>(-s), cosine = static_cast<float>(-c); break;
    default: sine = static_cast<float>(-c), cosine = static_cast<float>(s); break;
  }
}

}  // namespace detail

#if !PLATFORM_STABLE_MATH_INLINE
float Sin(float x) { return detail::SinInline(x); }
float Cos(float x) { return detail::CosInline(x); }
void SinCos(float x, float& sine, float& cosine) { detail::SinCosInline(x, sine, cosine); }
#endif

float Tan(float x) {
  const double d = x;
  const double a = detail::Abs(d);
  if (a < kTiny) return x;  // tan x = x + x^3/3 + ...: rounds to x; keeps the sign of zero
  if (a < detail::kSmall) return static_cast<float>(detail::SinKernelSmall(d) / detail::CosKernelSmall(d));
  double r = d;
  int quadrant = 0;
  if (!(a < kNoReduction)) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    quadrant = a < kShortReduction ? detail::ShortReduce(d, r) : Reduce(d, r);
  }
  const double s = SinKernel(r), c = CosKernel(r);
  return static_cast<float>(quadrant & 1 ? -c / s : s / c);
}

float Atan2(float y, float x) { return static_cast<float>(Atan2D(y, x)); }

float Asin(float x) {
  if (!(x >= -1.0f && x <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return static_cast<float>(Atan2D(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float x) {
  if (!(x >= -1.0f && x <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return static_cast<float>(Atan2D(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

}  // namespace platform::stable

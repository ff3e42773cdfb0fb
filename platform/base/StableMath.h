#pragma once
// Trigonometry that gives the same bits on every target. The C library's sinf, tanf, atan2f...
// round differently from one library to the next (glibc on the desktop, musl in the browser's
// build) and even between the variants glibc picks for a processor, so a simulation that calls
// them drifts apart between runtimes by one unit in the last place, and from there on. These
// compute in double precision with basic operations only (add, multiply, divide, square root,
// floor: exact in IEEE arithmetic on every target) and round once to float: a result is the
// nearest float to the true value except in cases far rarer than the libraries' own errors, and
// always the same float. Everything the simulation computes (transforms, camera projection, UI
// layout, tweens) goes through these; drawing-only code may keep the C library's.
//
// Arguments are in radians. Large arguments (|x| > 1e5) are reduced less precisely, but still
// the same way everywhere. NaN in gives NaN out; infinities as the C library gives them.
//
// Sin, Cos and SinCos of the angles a frame uses (|x| below a million) are inline. The
// compiler may fuse a multiply and an add into one step that rounds once where the other
// target rounds twice; it can only do so on a processor that has such a step, so the inline
// versions are compiled only for targets that have none (x86-64 without FMA, WebAssembly).
// Elsewhere they are calls into StableMath.cpp, which is always built with -ffp-contract=off.

#include <cstdint>

#if ((defined(__x86_64__) && !defined(__FMA__) && !defined(__FMA4__)) || \
     (defined(__wasm__) && !defined(__wasm_relaxed_simd__))) &&          \
    !defined(__FP_FAST_FMA) && defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 0
#define PLATFORM_STABLE_MATH_INLINE 1
#else
#define PLATFORM_STABLE_MATH_INLINE 0
#endif

namespace platform::stable {

// Sin, Cos and SinCos (Sin(x) and Cos(x), the same bits, with one range reduction) are at the
// end of this file.
float Tan(float x);
// asin and acos of x in [-1, 1] (NaN outside).
float Asin(float x);
float Acos(float x);
// The angle of (x, y) in (-pi, pi], with the C library's answers for zeros and infinities.
float Atan2(float y, float x);

// Double-precision kernels (the float functions round these).
double SinD(double x);
double CosD(double x);
double Atan2D(double y, double x);

namespace detail {

inline constexpr double kTwoOverPi = 0.63661977236758138243288840385503135621547698974609375;
// pi/2 in three parts of 33 significant bits each: k * part is exact for |k| < 2^20.
inline constexpr double kHalfPi1 = 1.57079632673412561417e+00;
inline constexpr double kHalfPi2 = 6.07710050630396597660e-11;
inline constexpr double kHalfPi3 = 2.02226624871116645580e-21;
// Below this, x * 2/pi + 0.5 lies in (0, 1): the nearest quarter turn is 0 and x is its own
// remainder (pi/4 is 0.785398...).
inline constexpr double kNoReduction = 0.785;
// Below this, Reduce's quarter turn k fits an int and its floor is a truncation and a compare.
inline constexpr double kShortReduction = 1e6;
// Below this (2^-3), the series to r^11 and r^12 are enough: the terms left out are below 2^-68
// of the value, so the double results stay as close to the true ones as the longer series',
// and round to the same float.
inline constexpr double kSmall = 0.125;
// Below this (2^-13), sin x rounds to x and cos x to 1: x^2/6 and x^2/2 are far below half a
// float's step (2^-25 of the value) so that no double error can move them across it.
inline constexpr double kTiny = 1.220703125e-4;

// sin and cos of r in [-pi/4, pi/4]: Taylor series to r^17 and r^18 (the next terms are below
// 1e-19), in Horner form.
inline double SinKernel(double r) {
  const double z = r * r;
  const double p =
      -1.0 / 6.0 +
      z * (1.0 / 120.0 +
           z * (-1.0 / 5040.0 +
                z * (1.0 / 362880.0 +
                     z * (-1.0 / 39916800.0 +
                          z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0 + z * (1.0 / 355687428096000.0)))))));
  return r + r * z * p;
}

inline double CosKernel(double r) {
  const double z = r * r;
  const double p =
      1.0 / 24.0 +
      z * (-1.0 / 720.0 +
           z * (1.0 / 40320.0 +
                z * (-1.0 / 3628800.0 +
                     z * (1.0 / 479001600.0 +
                          z * (-1.0 / 87178291200.0 + z * (1.0 / 20922789888000.0 + z * (-1.0 / 6402373705728000.0)))))));
  return 1.0 - 0.5 * z + z * z * p;
}

inline double SinKernelSmall(double r) {
  const double z = r * r;
  const double p = -1.0 / 6.0 + z * (1.0 / 120.0 + z * (-1.0 / 5040.0 + z * (1.0 / 362880.0 + z * (-1.0 / 39916800.0))));
  return r + r * z * p;
}

inline double CosKernelSmall(double r) {
  const double z = r * r;
  const double p = 1.0 / 24.0 + z * (-1.0 / 720.0 + z * (1.0 / 40320.0 + z * (-1.0 / 3628800.0 + z * (1.0 / 479001600.0))));
  return 1.0 - 0.5 * z + z * z * p;
}

// x = k * pi/2 + r with |r| <= pi/4, for |x| < kShortReduction; returns k mod 4. k is the
// floor of x * 2/pi + 0.5, and the low bits of its two's complement are its quadrant.
inline int ShortReduce(double x, double& r) {
  const double t = x * kTwoOverPi + 0.5;
  int32_t i = static_cast<int32_t>(t);   // towards zero
  if (static_cast<double>(i) > t) --i;  // the floor, for negative t
  const double k = static_cast<double>(i);
  r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return i & 3;
}

inline double Abs(double x) { return x < 0 ? -x : x; }

// The out-of-line rest: large, infinite and NaN arguments.
float SinLarge(float x);
float CosLarge(float x);
void SinCosLarge(float x, float& sine, float& cosine);

[[gnu::always_inline]] inline float SinInline(float x) {
  const double d = x;
  const double a = Abs(d);
  if (a < kTiny) return x;  // keeps the sign of zero
  if (a < kSmall) return static_cast<float>(SinKernelSmall(d));
  if (a < kNoReduction) return static_cast<float>(SinKernel(d));
  if (!(a < kShortReduction)) return SinLarge(x);
  double r = 0;
  const int quadrant = ShortReduce(d, r);
  const double v = quadrant & 1 ? CosKernel(r) : SinKernel(r);
  return static_cast<float>(quadrant & 2 ? -v : v);
}

[[gnu::always_inline]] inline float CosInline(float x) {
  const double d = x;
  const double a = Abs(d);
  if (a < kTiny) return 1.0f;
  if (a < kSmall) return static_cast<float>(CosKernelSmall(d));
  if (a < kNoReduction) return static_cast<float>(CosKernel(d));
  if (!(a < kShortReduction)) return CosLarge(x);
  double r = 0;
  const int quadrant = ShortReduce(d, r);
  const double v = quadrant & 1 ? SinKernel(r) : CosKernel(r);
  return static_cast<float>((quadrant + 1) & 2 ? -v : v);
}

[[gnu::always_inline]] inline void SinCosInline(float x, float& sine, float& cosine) {
  const double d = x;
  const double a = Abs(d);
  if (a < kTiny) {
    sine = x;
    cosine = 1.0f;
    return;
  }
  if (a < kSmall) {
    sine = static_cast<float>(SinKernelSmall(d));
    cosine = static_cast<float>(CosKernelSmall(d));
    return;
  }
  if (a < kNoReduction) {
    sine = static_cast<float>(SinKernel(d));
    cosine = static_cast<float>(CosKernel(d));
    return;
  }
  if (!(a < kShortReduction)) {
    SinCosLarge(x, sine, cosine);
    return;
  }
  double r = 0;
  const int quadrant = ShortReduce(d, r);
  const double s = SinKernel(r), c = CosKernel(r);
  const double first = quadrant & 1 ? c : s, second = quadrant & 1 ? s : c;
  sine = static_cast<float>(quadrant & 2 ? -first : first);
  cosine = static_cast<float>((quadrant + 1) & 2 ? -second : second);
}

}  // namespace detail

#if PLATFORM_STABLE_MATH_INLINE
[[gnu::always_inline]] inline float Sin(float x) { return detail::SinInline(x); }
[[gnu::always_inline]] inline float Cos(float x) { return detail::CosInline(x); }
[[gnu::always_inline]] inline void SinCos(float x, float& sine, float& cosine) { detail::SinCosInline(x, sine, cosine); }
#else
float Sin(float x);
float Cos(float x);
void SinCos(float x, float& sine, float& cosine);
#endif

}  // namespace platform::stable

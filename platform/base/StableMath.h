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

namespace platform::stable {

float Sin(float x);
float Cos(float x);
// Sin(x) and Cos(x), the same bits, with one range reduction.
void SinCos(float x, float& sine, float& cosine);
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

}  // namespace platform::stable

#pragma once
// The earlier, slower version of platform/base/StableMath, kept for StableMathCompare.

namespace stable_reference {

float Sin(float x);
float Cos(float x);
void SinCos(float x, float& sine, float& cosine);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan2(float y, float x);

}  // namespace stable_reference

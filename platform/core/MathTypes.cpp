/*
 * Builds, blends and takes apart rotations, and supplies the matrices and scalar helpers around
 * them, without keeping any state. The Euler builders end in AngleAxisRadians, and ToEuler
 * reverses them through a rotation matrix. Blends clamp t to [0, 1] except SlerpUnclamped, which
 * Slerp calls after clamping. Sines, cosines and their inverses go through the stable functions; a
 * std call in their place could change result bits between targets.
 */
#include "platform/core/MathTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/StableMath.h"

namespace platform {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

Quat Identity() { return Quat(1, 0, 0, 0); }

Quat AngleAxisRadians(float radians, const Vec3& unitAxis) {
  const float half = radians * 0.5f;
  float sine = 0, cosine = 0;
  stable::SinCos(half, sine, cosine);
  return Quat(cosine, unitAxis * sine);
}

Quat AngleAxis(float degrees, const Vec3& axis) { return AngleAxisRadians(glm::radians(degrees), glm::normalize(axis)); }

namespace {
// AngleAxis about an axis that is already of unit length (normalising it would change nothing).
Quat AngleAboutUnitAxis(float degrees, const Vec3& axis) { return AngleAxisRadians(glm::radians(degrees), axis); }
}  // namespace

Quat YawPitch(float x, float y) { return AngleAboutUnitAxis(y, Up) * AngleAboutUnitAxis(x, Right); }
Quat Roll(float z) { return AngleAboutUnitAxis(z, Forward); }
Quat Euler(float x, float y, float z) { return YawPitch(x, y) * Roll(z); }

Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

static float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative input can round to 360 itself once 360 is added, so values this close to a
  // full turn become 0.
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}

Vec3 ToEuler(const Quat& q) {
  // R = Ry * Rx * Rz; m[c][r] in glm's column-major layout.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float m12 = m[2][1];
  float x, y, z;
  if (std::abs(m12) < 0.99999f) {
    x = stable::Asin(std::clamp(-m12, -1.0f, 1.0f));
    y = stable::Atan2(m[2][0], m[2][2]);
    z = stable::Atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, yaw and roll turn about the same line, so only their
    // combination is recoverable. It all goes to y: Euler(90, 30, 10) comes back as about (90, 20,
    // 0).
    x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = stable::Atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return Identity();
  Vec3 f = glm::normalize(forward);
  // Up cross forward gives right in this frame (y cross z is x); swapping the operands would
  // mirror it.
  Vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) {
    // forward parallel to up: pick any perpendicular right
    r = glm::cross(std::abs(f.y) < 0.9f ? Up : Right, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping b when the dot is negative blends along the shorter
  // arc.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
  return glm::normalize(r);
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat z = b;
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0) {  // the short way round
    z = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1.0f - std::numeric_limits<float>::epsilon()) {
    // Nearly the same rotation: a linear blend (sin(angle) would be close to zero below).
    const auto mix = [t](float x, float y) { return x * (1.0f - t) + y * t; };
    return Quat(mix(a.w, z.w), mix(a.x, z.x), mix(a.y, z.y), mix(a.z, z.z));
  }
  // After the flip the angle is at most 90 degrees, so its sine nears zero only in the case
  // handled above.
  const float angle = stable::Acos(cosTheta);
  return (stable::Sin((1.0f - t) * angle) * a + stable::Sin(t * angle) * z) / stable::Sin(angle);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Mat4 Perspective(float fovyRadians, float aspect, float zNear, float zFar) {
  const float tanHalfFovy = stable::Tan(fovyRadians / 2.0f);
  Mat4 m(0.0f);
  m[0][0] = 1.0f / (aspect * tanHalfFovy);
  m[1][1] = 1.0f / tanHalfFovy;
  m[2][2] = -(zFar + zNear) / (zFar - zNear);
  // Puts -z into w, so visible points have negative view-space z, unlike the +z forward used
  // elsewhere. With near 1 and far 3, z = -1 gives depth -1 and z = -3 gives 1.
  m[2][3] = -1.0f;
  m[3][2] = -(2.0f * zFar * zNear) / (zFar - zNear);
  return m;
}

float Angle(const Quat& a, const Quat& b) {
  // The dot is the cosine of half the angle, hence the doubling below; abs treats q and -q as
  // equal.
  float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(stable::Acos(d) * 2.0f);
}

float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0;
  return glm::degrees(stable::Acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)));
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Floor makes negatives wrap upward: Repeat(-1, 3) is -1 + 3 = 2. Length must be positive.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
bool Approximately(float a, float b) {
  // The relative tolerance takes over above magnitude 8; below that it stays at 8e-6, so values
  // near zero can still match.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  // Scaling the rotation's columns applies scale first, along the object's own axes, then
  // rotation, then translation.
  Mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1);
  return m;
}

}  // namespace math
}  // namespace platform

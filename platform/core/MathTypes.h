#pragma once
// Vector and rotation helpers in the engine's convention: +x right, +y up, +z forward;
// Euler angles in degrees, applied about z, then x, then y.

#include <cstdint>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color Lerp(const Color& a, const Color& b, float t);
  Vec4 ToVec4() const { return {r, g, b, a}; }
};

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned rectangle; in screen space y grows upward from the bottom left.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float XMin() const { return x; }
  float YMin() const { return y; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

namespace math {
inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Right{1, 0, 0};

Quat Identity();
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
// The two halves of Euler(x, y, z), which is exactly YawPitch(x, y) * Roll(z): a caller whose
// x and y stay the same may keep the first.
Quat YawPitch(float x, float y);
Quat Roll(float z);
// Angles in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// The rotation of `radians` about a unit-length axis (as glm::angleAxis). These and every
// rotation, slerp and angle here use platform/base/StableMath.h: the same bits on every target.
Quat AngleAxisRadians(float radians, const Vec3& unitAxis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
// Normalised linear interpolation.
Quat Nlerp(const Quat& a, const Quat& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);
// Slerp without clamping t (as glm::slerp).
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
// The right-handed perspective projection with depth in [-1, 1] (as glm::perspectiveRH_NO).
Mat4 Perspective(float fovyRadians, float aspect, float zNear, float zFar);
float Angle(const Quat& a, const Quat& b);
float Angle(const Vec3& from, const Vec3& to);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float Repeat(float t, float length);
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

// Whether two values hold the same bits (a -0 is not a 0, a NaN equals its own bits), for the
// caches that keep a value worked out from another: whole words compared at once.
inline bool SameBits(const Vec3& a, const Vec3& b) {
  uint64_t a0, b0;
  uint32_t a1, b1;
  std::memcpy(&a0, &a.x, 8);
  std::memcpy(&b0, &b.x, 8);
  std::memcpy(&a1, &a.z, 4);
  std::memcpy(&b1, &b.z, 4);
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}
inline bool SameBits(const Quat& a, const Quat& b) {
  uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, &a[0], 8);
  std::memcpy(&a1, &a[2], 8);
  std::memcpy(&b0, &b[0], 8);
  std::memcpy(&b1, &b[2], 8);
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// q * Right, q * Up or q * Forward (axis 0, 1, 2) with the bits of the full product in a third
// of its work. The full product's terms with the axis's zero coordinates only ever decide the
// sign of a zero, and its last step, adding the axis, makes every zero it adds to positive.
inline Vec3 RotateAxis(const Quat& q, int axis) {
  switch (axis) {
    case 0:
      return {1.0f + (-(q.y * q.y) - q.z * q.z) * 2.0f, 0.0f + (q.z * q.w + q.y * q.x) * 2.0f,
              0.0f + ((-q.y) * q.w + q.x * q.z) * 2.0f};
    case 1:
      return {0.0f + ((-q.z) * q.w + q.y * q.x) * 2.0f, 1.0f + (-(q.z * q.z) - q.x * q.x) * 2.0f,
              0.0f + (q.x * q.w + q.z * q.y) * 2.0f};
    default:
      return {0.0f + (q.y * q.w + q.x * q.z) * 2.0f, 0.0f + ((-q.x) * q.w + q.z * q.y) * 2.0f,
              1.0f + (-(q.x * q.x) - q.y * q.y) * 2.0f};
  }
}
}  // namespace math

}  // namespace platform

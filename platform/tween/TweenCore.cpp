/*
 * Computes and writes the values of one pooled tween. CaptureStart reads the start from the
 * transform or a getter and prepares what the property needs: a vector change, a rotation axis and
 * angle, or a list of waypoints. ApplyAt turns a playhead position into a loop number and an eased
 * ratio, which ApplyRatio writes through the transform or a setter. The capture must come first,
 * since the ratio is applied to what it stored. Both return false when the written object is gone,
 * before they touch the transform.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/base/StableMath.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

constexpr int kMaxWaypoints = 4096;

Vec3 Xyz(const Vec4& v) { return Vec3(v); }

float EaseRatio(Ease ease, const AnimationCurve& curve, float t) {
  return ease == Ease::Custom ? curve.Evaluate(t) : Evaluate(ease, t);
}

// The point of a path through `waypoints` (starting at zero) at t, each segment eased on its own.
Vec3 PathOffset(const std::vector<Vec3>& waypoints, Ease ease, const AnimationCurve& curve, float t) {
  if (waypoints.empty()) return Vec3(0);
  const int n = static_cast<int>(waypoints.size());
  // With 4 waypoints and t = 0.6, s is 2.4: segment 2, 0.4 of the way from waypoint 1 to waypoint
  // 2.
  float s = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n);
  // At t = 1, s equals n, one past the last segment; the cap keeps the index valid and gives a
  // local ratio of 1.
  int i = std::min(static_cast<int>(s), n - 1);
  float local = EaseRatio(ease, curve, s - static_cast<float>(i));
  Vec3 from = i == 0 ? Vec3(0) : waypoints[static_cast<size_t>(i - 1)];
  return from + (waypoints[static_cast<size_t>(i)] - from) * local;
}

int WaypointCount(int vibrato, double duration) {
  // Vibrato 10 over 0.5 s gives 5 waypoints. The floor of 2 keeps the n - 1 divisor of the fades
  // above zero, and clamping before the cast keeps it in range.
  double n = static_cast<double>(vibrato) * duration;
  return static_cast<int>(std::clamp(n, 2.0, static_cast<double>(kMaxWaypoints)));
}

}  // namespace

void TweenCore::Reset() {
  // The vectors are moved out and back so their buffers survive the assignment. The curve returns
  // with its old content, which EaseRatio reads only for Ease::Custom.
  auto keepWaypoints = std::move(waypoints);
  auto keepItems = std::move(items);
  auto keepCurve = std::move(curve);
  const uint32_t keepSlot = slot;
  const uint32_t keepSerial = serial;
  *this = TweenCore{};
  slot = keepSlot;
  serial = keepSerial;
  keepWaypoints.clear();
  keepItems.clear();
  waypoints = std::move(keepWaypoints);
  items = std::move(keepItems);
  curve = std::move(keepCurve);
}

bool TweenCore::CaptureStart() {
  if (!WriteOwnerAlive()) return false;
  started = true;
  bool vectorChange = true;
  switch (property) {
    case TweenProperty::None:
      return true;
    case TweenProperty::Custom:
      if (getter) start = getter();
      break;
    case TweenProperty::CustomFloat:
      if (floatGetter) start = Vec4(floatGetter(), 0, 0, 0);
      break;
    case TweenProperty::Position:
    case TweenProperty::Jump:
      start = Vec4(transform->Position(), 0);
      break;
    case TweenProperty::LocalPosition:
    case TweenProperty::LocalJump:
      start = Vec4(transform->LocalPosition(), 0);
      break;
    case TweenProperty::PositionAxis:
      start = Vec4(transform->Position()[axis], 0, 0, 0);
      break;
    case TweenProperty::LocalPositionAxis:
      start = Vec4(transform->LocalPosition()[axis], 0, 0, 0);
      break;
    case TweenProperty::LocalScale:
      start = Vec4(transform->LocalScale(), 0);
      break;
    case TweenProperty::RotationEuler:
      start = Vec4(math::ToEuler(transform->Rotation()), 0);
      break;
    case TweenProperty::LocalRotationEuler:
      start = Vec4(math::ToEuler(transform->LocalRotation()), 0);
      break;
    case TweenProperty::Rotation:
    case TweenProperty::LocalRotation: {
      vectorChange = false;
      startRotation = property == TweenProperty::Rotation ? transform->Rotation() : transform->LocalRotation();
      // A w of 0 marks an end given as Euler angles; otherwise endRotation already holds a
      // quaternion, which a relative tween applies on top of the start orientation.
      const bool givenAsEuler = end.w == 0;
      if (givenAsEuler) {
        endRotation = math::Euler(relative ? math::ToEuler(startRotation) + Xyz(end) : Xyz(end));
      } else if (relative) {
        endRotation = startRotation * endRotation;
      }
      // q and -q are the same rotation; choosing signs here and for d below keeps the angle within
      // half a turn.
      if (glm::dot(startRotation, endRotation) < 0) endRotation = -endRotation;
      Quat d = glm::normalize(endRotation * glm::inverse(startRotation));
      if (d.w < 0) d = -d;
      float w = std::clamp(d.w, -1.0f, 1.0f);
      rotationAngle = 2.0f * stable::Acos(w);
      float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
      // For a turn near zero the axis has no meaning, and a fixed one avoids dividing by zero.
      rotationAxis = s > 1e-6f ? Vec3(d.x, d.y, d.z) / s : Vec3(0, 0, 1);
      break;
    }
    case TweenProperty::ShakeLocalPosition:
      vectorChange = false;
      start = Vec4(transform->LocalPosition(), 0);
      BuildShake();
      break;
    case TweenProperty::PunchLocalScale:
      vectorChange = false;
      start = Vec4(transform->LocalScale(), 0);
      BuildPunch();
      break;
  }
  if (vectorChange) {
    // Makes the offset an absolute end in place: start 3 and offset 2 give end 5, change 2. A
    // second capture would add the start again, which Startup prevents by testing started.
    if (relative) end = start + end;
    change = end - start;
  }
  return true;
}

bool TweenCore::ApplyAt(double at, int* loopsDone) {
  if (loopsDone) *loopsDone = -1;
  if (property == TweenProperty::None) return true;
  if (!WriteOwnerAlive()) return false;
  const int n = EffectiveLoops();
  int k;
  float t;
  // The end of the last loop needs its own case: at 2.0 of two 1 s loops the division would give
  // loop 2 at ratio 0, a start value. A zero duration also lands here.
  if (duration <= 0 || (n > 0 && at >= FullDuration() - kTweenTimeEpsilon)) {
    k = std::max(0, n - 1);
    t = 1;
  } else {
    k = LoopsCompletedAt(at);
    if (loopsDone) *loopsDone = k;
    // With 0.5 s loops, 1.3 gives k = 2, local 0.3 and t = 0.6. The tolerance in LoopsCompletedAt
    // can leave local slightly negative, hence the clamp.
    double local = at - static_cast<double>(k) * duration;
    t = static_cast<float>(std::clamp(local / duration, 0.0, 1.0));
  }
  // Flipped before easing, so a backward loop retraces the eased curve of the forward one.
  if (loopType == LoopType::Yoyo && (k % 2) == 1) t = 1.0f - t;
  float u = EaseRatio(ease, curve, t);
  ApplyRatio(t, u, loopType == LoopType::Incremental ? k : 0);
  return true;
}

void TweenCore::ApplyRatio(float t, float u, int increments) {
  // Start 10, change 4, u 0.5 and 2 increments give a = 2.5 and a value of 20.
  const float a = u + static_cast<float>(increments);
  const Vec4 value = start + change * a;
  switch (property) {
    case TweenProperty::None:
      break;
    case TweenProperty::Custom:
      if (setter) setter(value);
      break;
    case TweenProperty::CustomFloat:
      if (floatSetter) floatSetter(value.x);
      break;
    case TweenProperty::Position:
      transform->SetPosition(Xyz(value));
      break;
    case TweenProperty::LocalPosition:
      transform->SetLocalPosition(Xyz(value));
      break;
    case TweenProperty::PositionAxis: {
      // Read again on each write, so the other two axes keep what others have set meanwhile.
      Vec3 p = transform->Position();
      p[axis] = value.x;
      transform->SetPosition(p);
      break;
    }
    case TweenProperty::LocalPositionAxis: {
      Vec3 p = transform->LocalPosition();
      p[axis] = value.x;
      transform->SetLocalPosition(p);
      break;
    }
    case TweenProperty::LocalScale:
      transform->SetLocalScale(Xyz(value));
      break;
    case TweenProperty::Rotation:
    case TweenProperty::LocalRotation: {
      Quat q = (a == 1.0f) ? endRotation : math::AngleAxisRadians(rotationAngle * a, rotationAxis) * startRotation;
      if (property == TweenProperty::Rotation) transform->SetRotation(q);
      else transform->SetLocalRotation(q);
      break;
    }
    case TweenProperty::RotationEuler:
      transform->SetEulerAngles(Xyz(value));
      break;
    case TweenProperty::LocalRotationEuler:
      transform->SetLocalEulerAngles(Xyz(value));
      break;
    case TweenProperty::Jump:
    case TweenProperty::LocalJump: {
      Vec3 p = Xyz(value);
      float arcs = u * static_cast<float>(jumpCount);
      // The height is a parabola per arc: with 2 jumps, u = 0.25 gives f = 0.5 and the full
      // jumpPower. An ease that overshoots 0..1 adds no height.
      float f = arcs - std::floor(arcs);
      if (u >= 1.0f || u <= 0.0f) f = 0;
      p.y += jumpPower * 4.0f * f * (1.0f - f);
      if (property == TweenProperty::Jump) transform->SetPosition(p);
      else transform->SetLocalPosition(p);
      break;
    }
    case TweenProperty::ShakeLocalPosition: {
      Vec3 p = Xyz(start) + PathOffset(waypoints, ease, curve, t);
      if (snapping) p = glm::round(p);
      transform->SetLocalPosition(p);
      break;
    }
    case TweenProperty::PunchLocalScale:
      transform->SetLocalScale(Xyz(start) + PathOffset(waypoints, ease, curve, t));
      break;
  }
}

void TweenCore::BuildShake() {
  const int n = WaypointCount(vibrato, duration);
  const float spread = std::clamp(randomness, 0.0f, 180.0f);
  waypoints.clear();
  Vec3 dir = Random::OnUnitSphere();
  for (int i = 0; i < n - 1; ++i) {
    if (i > 0) {
      Vec3 axis = glm::cross(dir, Random::OnUnitSphere());
      if (glm::dot(axis, axis) < 1e-8f) axis = std::abs(dir.y) < 0.9f ? glm::cross(dir, math::Up) : math::Right;
      // The direction is reversed, then turned by up to the spread, so a spread of 0 shakes back
      // and forth along one line.
      dir = math::AngleAxis(Random::Range(-spread, spread), axis) * -dir;
    }
    // With n = 5 the fades are 1, 0.75, 0.5 and 0.25; the closing zero waypoint brings the
    // transform back to its start.
    float fade = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
    waypoints.push_back(dir * strength * fade);
  }
  waypoints.push_back(Vec3(0));
}

void TweenCore::BuildPunch() {
  const int n = WaypointCount(vibrato, duration);
  waypoints.clear();
  for (int i = 0; i < n - 1; ++i) {
    // With elasticity 1 and n = 5 the offsets are strength times 1, -0.75, 0.5, -0.25 and 0;
    // elasticity 0 removes the swing to the opposite side.
    float sign = (i % 2 == 0) ? 1.0f : -elasticity;
    float fade = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
    waypoints.push_back(strength * sign * fade);
  }
  waypoints.push_back(Vec3(0));
}

}  // namespace platform

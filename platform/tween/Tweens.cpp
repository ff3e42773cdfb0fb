/*
 * Fills tween records for the manager to run. Each factory obtains a fresh record through NewCore,
 * writes the property, end value and settings into it, and returns a handle that holds just the
 * id. Transform tweens pass through NewTransformCore and getter/setter tweens through Generic. No
 * animated value is read or written here: the manager captures start values and applies progress
 * in its tween phase. The kill functions forward to the current engine's manager.
 */
#include "platform/tween/Tweens.h"

#include <type_traits>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace platform {
namespace {

// The record is already registered to run when this returns, so the caller has to finish filling
// it before the next tween phase. On null, `id` keeps its default value, and the callers wrap that
// as a dead handle.
TweenCore* NewCore(TweenId& id, float duration) {
  if (!Engine::Current()) {
    Log::Error("[Tween] No engine is running: the tween was not created");
    return nullptr;
  }
  TweenCore* c = nullptr;
  id = TweenManager::Get().Create(c);
  // The comparison is false for NaN as well as for negative values, so both become 0: a duration
  // of -2 gives a tween that completes in the phase that starts it.
  c->duration = duration > 0 ? duration : 0;
  return c;
}

TweenCore* NewTransformCore(TweenId& id, Transform& transform, TweenProperty property, float duration) {
  TweenCore* c = NewCore(id, duration);
  if (!c) return nullptr;
  c->property = property;
  // This is a plain pointer that keeps nothing alive; the owner's id stored next to it is what
  // ties the tween's life to the scene object.
  c->transform = &transform;
  c->writeOwner = transform.Owner().Id();
  c->target = c->writeOwner;
  return c;
}

Tween Vector(Transform& transform, TweenProperty property, const Vec3& end, float duration) {
  TweenId id;
  // The zero w is not just padding: Rotation relies on it to mark the end as Euler angles.
  if (TweenCore* c = NewTransformCore(id, transform, property, duration)) c->end = Vec4(end, 0);
  return Tween(id);
}

Tween Axis(Transform& transform, TweenProperty property, int axis, float end, float duration) {
  TweenId id;
  if (TweenCore* c = NewTransformCore(id, transform, property, duration)) {
    c->axis = static_cast<uint8_t>(axis);
    // The end sits in x whichever axis is animated: MoveY(t, 5, 1) stores axis 1 and end (5, 0, 0,
    // 0).
    c->end = Vec4(end, 0, 0, 0);
  }
  return Tween(id);
}

// The mode is expressed only through the property chosen. With FastBeyond360 an end of (0, 360, 0)
// is a number to count up to, so the object turns; with Fast it is the same orientation as (0, 0,
// 0).
Tween Rotation(Transform& transform, bool world, const Vec3& endEuler, float duration, RotateMode mode) {
  if (mode == RotateMode::FastBeyond360) {
    return Vector(transform, world ? TweenProperty::RotationEuler : TweenProperty::LocalRotationEuler, endEuler,
                  duration);
  }
  // w = 0 marks an end given as Euler angles.
  return Vector(transform, world ? TweenProperty::Rotation : TweenProperty::LocalRotation, endEuler, duration);
}

Tween JumpTween(Transform& transform, TweenProperty property, const Vec3& end, float power, int count,
                float duration) {
  TweenId id;
  if (TweenCore* c = NewTransformCore(id, transform, property, duration)) {
    c->end = Vec4(end, 0);
    c->jumpPower = power;
    // A count of zero or less becomes 1, so a jump has at least one arc.
    c->jumpCount = count > 0 ? count : 1;
  }
  return Tween(id);
}

// These widen every supported value type to the Vec4 a record stores, with unused components zero.
Vec4 AsVec4(float v) { return {v, 0, 0, 0}; }
Vec4 AsVec4(const Vec2& v) { return {v, 0, 0}; }
Vec4 AsVec4(const Vec3& v) { return {v, 0}; }
Vec4 AsVec4(const Vec4& v) { return v; }
Vec4 AsVec4(const Color& c) { return c.ToVec4(); }

// Has no general body, so a type without a specialization below fails to build. Float needs none,
// because Generic never converts it back.
template <class T>
T FromVec4(const Vec4& v);
template <>
Vec2 FromVec4<Vec2>(const Vec4& v) { return Vec2(v); }
template <>
Vec3 FromVec4<Vec3>(const Vec4& v) { return Vec3(v); }
template <>
Vec4 FromVec4<Vec4>(const Vec4& v) { return v; }
template <>
Color FromVec4<Color>(const Vec4& v) { return Color{v.x, v.y, v.z, v.w}; }

template <class T>
Tween Generic(std::function<T()> getter, std::function<void(T)> setter, const T& end, float duration,
              Object* owner) {
  // Checked before NewCore, so a rejected call leaves no half-filled record registered with the
  // manager.
  if (!getter || !setter) {
    Log::Error("[Tween] A value tween needs both a getter and a setter");
    return {};
  }
  TweenId id;
  TweenCore* c = NewCore(id, duration);
  if (!c) return {};
  // Must be decided at compile time: the other branch would need FromVec4<float>, which does not
  // exist. Floats keep their callbacks unwrapped.
  if constexpr (std::is_same_v<T, float>) {
    c->property = TweenProperty::CustomFloat;
    c->floatGetter = std::move(getter);
    c->floatSetter = std::move(setter);
  } else {
    c->property = TweenProperty::Custom;
    // The lambdas take over the moved callbacks, so `getter` and `setter` are empty shells from
    // here on.
    c->getter = [get = std::move(getter)] { return AsVec4(get()); };
    c->setter = [set = std::move(setter)](const Vec4& v) { set(FromVec4<T>(v)); };
  }
  c->end = AsVec4(end);
  if (owner) c->writeOwner = c->target = owner->Id();
  return Tween(id);
}

}  // namespace

namespace tween {

Tween Move(Transform& t, const Vec3& end, float d) { return Vector(t, TweenProperty::Position, end, d); }
Tween LocalMove(Transform& t, const Vec3& end, float d) { return Vector(t, TweenProperty::LocalPosition, end, d); }
Tween MoveX(Transform& t, float end, float d) { return Axis(t, TweenProperty::PositionAxis, 0, end, d); }
Tween MoveY(Transform& t, float end, float d) { return Axis(t, TweenProperty::PositionAxis, 1, end, d); }
Tween MoveZ(Transform& t, float end, float d) { return Axis(t, TweenProperty::PositionAxis, 2, end, d); }
Tween LocalMoveX(Transform& t, float end, float d) { return Axis(t, TweenProperty::LocalPositionAxis, 0, end, d); }
Tween LocalMoveY(Transform& t, float end, float d) { return Axis(t, TweenProperty::LocalPositionAxis, 1, end, d); }
Tween LocalMoveZ(Transform& t, float end, float d) { return Axis(t, TweenProperty::LocalPositionAxis, 2, end, d); }
Tween Scale(Transform& t, const Vec3& end, float d) { return Vector(t, TweenProperty::LocalScale, end, d); }
Tween Scale(Transform& t, float end, float d) { return Vector(t, TweenProperty::LocalScale, Vec3(end), d); }

Tween Rotate(Transform& t, const Vec3& endEuler, float d, RotateMode mode) {
  return Rotation(t, true, endEuler, d, mode);
}
Tween LocalRotate(Transform& t, const Vec3& endEuler, float d, RotateMode mode) {
  return Rotation(t, false, endEuler, d, mode);
}

Tween LocalRotateQuaternion(Transform& t, const Quat& end, float d) {
  TweenId id;
  if (TweenCore* c = NewTransformCore(id, t, TweenProperty::LocalRotation, d)) {
    // Only a unit quaternion is a pure rotation, so an end of any other length is scaled to 1
    // first.
    c->endRotation = glm::normalize(end);
    c->end.w = 1;  // the end is the quaternion, not Euler angles
  }
  return Tween(id);
}

Tween Jump(Transform& t, const Vec3& end, float power, int count, float d) {
  return JumpTween(t, TweenProperty::Jump, end, power, count, d);
}
Tween LocalJump(Transform& t, const Vec3& end, float power, int count, float d) {
  return JumpTween(t, TweenProperty::LocalJump, end, power, count, d);
}

Tween ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut,
                    bool snapping) {
  // The Vec3 argument selects the overload below, so this does not call itself; a strength of 2
  // becomes (2, 2, 2).
  return ShakePosition(t, d, Vec3(strength), vibrato, randomness, fadeOut, snapping);
}

Tween ShakePosition(Transform& t, float d, const Vec3& strength, int vibrato, float randomness, bool fadeOut,
                    bool snapping) {
  TweenId id;
  // No end value is set, since a shake finishes where it started.
  if (TweenCore* c = NewTransformCore(id, t, TweenProperty::ShakeLocalPosition, d)) {
    c->strength = strength;
    c->vibrato = vibrato;
    c->randomness = randomness;
    c->fadeOut = fadeOut;
    c->snapping = snapping;
  }
  return Tween(id);
}

Tween PunchScale(Transform& t, const Vec3& punch, float d, int vibrato, float elasticity) {
  TweenId id;
  if (TweenCore* c = NewTransformCore(id, t, TweenProperty::PunchLocalScale, d)) {
    c->strength = punch;
    c->vibrato = vibrato;
    c->elasticity = elasticity;
  }
  return Tween(id);
}

Tween To(std::function<float()> g, std::function<void(float)> s, float end, float d, Object* owner) {
  return Generic<float>(std::move(g), std::move(s), end, d, owner);
}
Tween To(std::function<Vec2()> g, std::function<void(Vec2)> s, const Vec2& end, float d, Object* owner) {
  return Generic<Vec2>(std::move(g), std::move(s), end, d, owner);
}
Tween To(std::function<Vec3()> g, std::function<void(Vec3)> s, const Vec3& end, float d, Object* owner) {
  return Generic<Vec3>(std::move(g), std::move(s), end, d, owner);
}
Tween To(std::function<Vec4()> g, std::function<void(Vec4)> s, const Vec4& end, float d, Object* owner) {
  return Generic<Vec4>(std::move(g), std::move(s), end, d, owner);
}
Tween To(std::function<Color()> g, std::function<void(Color)> s, const Color& end, float d, Object* owner) {
  return Generic<Color>(std::move(g), std::move(s), end, d, owner);
}

Sequence NewSequence() {
  TweenId id;
  TweenCore* c = NewCore(id, 0);
  if (!c) return {};
  // Set before the handle leaves this function, so callers never hold the id of a record that
  // still looks like a plain tween.
  c->isSequence = true;
  return Sequence(id);
}

int KillTweensOf(const Object* target, bool complete) {
  // Current rather than Get, so that a kill request with no manager returns 0 instead of creating
  // one.
  TweenManager* m = TweenManager::Current();
  return m ? m->KillTweensOf(target, complete) : 0;
}

int KillTweensOf(const Transform& transform, bool complete) {
  // Transform tweens are filed under the owner's id, so this also kills other tweens targeting the
  // same object, such as a To with that owner.
  return KillTweensOf(&transform.Owner(), complete);
}

int KillAll(bool complete) {
  TweenManager* m = TweenManager::Current();
  return m ? m->KillAll(complete) : 0;
}

}  // namespace tween

Tween Virtual::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
  TweenId id;
  TweenCore* c = NewCore(id, duration);
  if (!c) return {};
  c->property = TweenProperty::CustomFloat;
  // With no getter to capture a start from, the start is stored up front. No target is set either,
  // so no object's death ends this tween.
  c->start = Vec4(from, 0, 0, 0);
  c->end = Vec4(to, 0, 0, 0);
  c->floatSetter = std::move(onUpdate);
  return Tween(id);
}

}  // namespace platform

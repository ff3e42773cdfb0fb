#pragma once
// The tween factories. Each makes a tween that starts in the current frame's tween phase (see
// TweenManager.h for the timing rule) with the default settings of Tween.h, and returns its
// handle. Transform tweens belong to the transform's scene object: they die quietly with it and
// KillTweensOf(object) finds them. Generic tweens take the Object that owns the getter and
// setter for the same purpose (null: the caller guarantees they stay valid).
//
// Without a running engine nothing is made: the error is logged and the handle is dead.

#include <functional>

#include "platform/core/MathTypes.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace platform {

class Object;
class Transform;

enum class RotateMode {
  Fast,           // the shortest path to the end rotation
  FastBeyond360,  // the Euler angles are interpolated numerically: (0, 0, 360) turns once
};

namespace tween {

Tween Move(Transform& transform, const Vec3& end, float duration);
Tween LocalMove(Transform& transform, const Vec3& end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween LocalMoveZ(Transform& transform, float end, float duration);
// Local scale.
Tween Scale(Transform& transform, const Vec3& end, float duration);
Tween Scale(Transform& transform, float end, float duration);
// World / local rotation to Euler angles in degrees.
Tween Rotate(Transform& transform, const Vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, const Vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotateQuaternion(Transform& transform, const Quat& end, float duration);
// x and z move straight to the end; y moves straight too, plus `jumpCount` arcs of height
// `jumpPower`. The tween's ease maps the whole timeline.
Tween Jump(Transform& transform, const Vec3& end, float jumpPower, int jumpCount, float duration);
Tween LocalJump(Transform& transform, const Vec3& end, float jumpPower, int jumpCount, float duration);
// Shakes the local position through `vibrato` random points per second, each within
// `randomness` degrees of the way back from the previous one, shrinking to nothing over the
// duration when `fadeOut`; each leg uses the tween's ease. Ends exactly where it started.
// Random points come from platform::Random, drawn when the shake starts.
Tween ShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true, bool snapping = false);
Tween ShakePosition(Transform& transform, float duration, const Vec3& strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true, bool snapping = false);
// Swings the local scale by `punch` and back, `vibrato` swings per second, each smaller than the
// last (the back swings scaled by `elasticity`). Ends at the starting scale.
Tween PunchScale(Transform& transform, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);

// Any value reached through a getter and a setter; `owner` ties the tween's life to an object.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
         Object* owner = nullptr);
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, const Vec2& end, float duration,
         Object* owner = nullptr);
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& end, float duration,
         Object* owner = nullptr);
Tween To(std::function<Vec4()> getter, std::function<void(Vec4)> setter, const Vec4& end, float duration,
         Object* owner = nullptr);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& end, float duration,
         Object* owner = nullptr);

Sequence NewSequence();

// Kills the tweens and sequences whose target is `target` (and nested tweens of it); with
// `complete` they first jump to their ends. Returns how many were killed.
int KillTweensOf(const Object* target, bool complete = false);
int KillTweensOf(const Transform& transform, bool complete = false);
int KillAll(bool complete = false);

}  // namespace tween

// Tweens of a plain value, written only through a callback.
class Virtual {
public:
  static Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
};

}  // namespace platform

#pragma once
// The pooled record behind a Tween handle, and the value side of a tweener: what it writes,
// how it captures its start values and how it applies an eased ratio. The timeline (delays,
// loops, sequences, callbacks) is the TweenManager's.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/base/AnimationCurve.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {

class Transform;

enum class TweenProperty : uint8_t {
  None,  // delayed calls, sequences: no value
  Custom,  // a getter and a setter (generic To of vectors and colours)
  CustomFloat,  // a float getter and setter, called directly (To of a float, virtual floats)
  Position,
  LocalPosition,
  PositionAxis,
  LocalPositionAxis,
  LocalScale,
  Rotation,  // shortest path between quaternions
  LocalRotation,
  RotationEuler,  // Euler angles interpolated numerically (turns beyond 360 degrees)
  LocalRotationEuler,
  Jump,
  LocalJump,
  ShakeLocalPosition,
  PunchLocalScale,
};

inline constexpr uint32_t kNoTweenSlot = std::numeric_limits<uint32_t>::max();
// Playhead positions this close to a loop boundary count as on it (sums of frame deltas drift).
inline constexpr double kTweenTimeEpsilon = 1e-6;

struct SequenceItem {
  double time = 0;
  TweenId child;  // empty for a callback
  std::function<void()> callback;
};

struct TweenCore {
  uint32_t slot = 0;
  uint32_t serial = 0;
  uint32_t parent = kNoTweenSlot;  // the sequence that drives it
  bool inUse = false;
  bool killed = false;
  bool fresh = true;  // not yet seen by a tween phase
  bool started = false;  // start values captured
  bool complete = false;
  bool playing = true;
  bool autoKill = true;
  bool realtime = false;
  bool relative = false;
  bool delayDone = false;
  bool isSequence = false;
  bool locked = false;  // a sequence that started or was nested takes no more items
  bool sweepFromStart = true;  // the next sweep of a sequence includes items at its start time
  bool snapping = false;
  bool fadeOut = true;
  TweenProperty property = TweenProperty::None;
  uint8_t axis = 0;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  int completedLoops = 0;
  double delay = 0;
  double delayElapsed = 0;
  double duration = 0;  // one loop
  double position = 0;  // since the delay ended, loops included
  double lastItemTime = 0;  // where Join inserts
  ObjectId writeOwner;  // the object whose values the tween writes (empty: none)
  ObjectId target;  // SetTarget / the transform's object
  std::vector<SequenceItem> items;  // of a sequence; with the timeline, read by every frame's sweep
  bool hasChildTweens = false;  // a sequence with tweens among its items, not only callbacks
  double firstCallbackTime = std::numeric_limits<double>::infinity();  // the earliest callback item's
  Transform* transform = nullptr;
  Vec4 start{0}, end{0}, change{0};
  Quat startRotation{1, 0, 0, 0}, endRotation{1, 0, 0, 0};
  Vec3 rotationAxis{0, 0, 1};
  float rotationAngle = 0;  // radians
  float jumpPower = 0;
  int jumpCount = 1;
  Vec3 strength{0};
  int vibrato = 10;
  float randomness = 90;
  float elasticity = 1;
  std::vector<Vec3> waypoints;
  AnimationCurve curve;
  std::function<Vec4()> getter;
  std::function<void(const Vec4&)> setter;
  std::function<float()> floatGetter;
  std::function<void(float)> floatSetter;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // Back to a fresh record; keeps the capacity of its vectors.
  void Reset();
  int EffectiveLoops() const { return duration > 0 ? loops : 1; }
  // Length of all loops after the delay; infinity for endless loops.
  double FullDuration() const {
    if (duration <= 0) return 0;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * loops;
  }
  // Loops finished at a playhead position.
  int LoopsCompletedAt(double at) const {
    const int n = EffectiveLoops();
    if (duration <= 0) return n;
    double k = std::floor((at + kTweenTimeEpsilon) / duration);
    k = std::clamp(k, 0.0, n < 0 ? 2147483647.0 : static_cast<double>(n));
    return static_cast<int>(k);
  }
  bool WriteOwnerAlive() const { return writeOwner.index == 0 || Object::IsAlive(writeOwner); }
  bool TargetAlive() const { return target.index == 0 || Object::IsAlive(target); }

  // Reads the start values and derives the change; false when the written object is gone.
  bool CaptureStart();
  // Writes the value of the playhead position; false when the written object is gone. Where it
  // had to count the loops finished at `at`, it leaves the count in `loopsDone` (else -1).
  bool ApplyAt(double at, int* loopsDone = nullptr);

private:
  void ApplyRatio(float t, float u, int increments);
  void BuildShake();
  void BuildPunch();
};

}  // namespace platform

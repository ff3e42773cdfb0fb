#pragma once
// One playing UI animation: a rectangle, its settings, the start and end poses and the two
// routines (the pose animation and the optional fade) that run on the caster (the service).
//
// Poses are kept as translation, rotation and scale, the parts of the 4x4 pose matrices the
// kinds build (translation x rotation x scale); the matrices are composed on demand. Keeping the
// parts apart means a zero scale never loses the rotation of a combined pose.
//
// Routines run on real time: a paused game (time scale 0) still animates its UI.

#include <functional>
#include <memory>

#include "platform/base/Signal.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class AlphaGroup;
class Component;
class UiRect;
}  // namespace platform

namespace framework::menus {

class AnimationSettings;

struct AnimationPose {
  platform::Vec3 position{0, 0, 0};
  platform::Quat rotation{1, 0, 0, 0};
  platform::Vec3 scale{1, 1, 1};

  platform::Mat4 Matrix() const;
  static AnimationPose FromMatrix(const platform::Mat4& m);
};

class AnimationInstance : public std::enable_shared_from_this<AnimationInstance> {
public:
  // Raised by Stop().
  platform::Sink<>& OnStopped = _onStopped;

  AnimationInstance(platform::Component& caster, platform::UiRect& rt, std::shared_ptr<AnimationSettings> animation);
  AnimationInstance(platform::Component& caster, platform::UiRect& rt, std::shared_ptr<AnimationSettings> animation,
                    const platform::Mat4& from, const platform::Mat4& to);
  AnimationInstance(platform::Component& caster, platform::UiRect& rt, std::shared_ptr<AnimationSettings> animation,
                    const AnimationPose& from, const AnimationPose& to);

  static std::shared_ptr<AnimationInstance> Translate(platform::Component& caster, platform::UiRect& rt,
                                                      std::shared_ptr<AnimationSettings> animation,
                                                      platform::Vec3 from, platform::Vec3 to);
  static std::shared_ptr<AnimationInstance> Rotate(platform::Component& caster, platform::UiRect& rt,
                                                   std::shared_ptr<AnimationSettings> animation, platform::Quat from,
                                                   platform::Quat to);
  static std::shared_ptr<AnimationInstance> Scale(platform::Component& caster, platform::UiRect& rt,
                                                  std::shared_ptr<AnimationSettings> animation, platform::Vec3 from,
                                                  platform::Vec3 to);

  const std::shared_ptr<AnimationSettings>& Settings() const { return _settings; }
  // Null once the rectangle is destroyed.
  platform::UiRect* Rt() const { return _rt.Get(); }
  platform::Vec3 FromPos() const { return _from.position; }
  void SetFromPos(platform::Vec3 p) { _from.position = p; }
  platform::Vec3 ToPos() const { return _to.position; }
  void SetToPos(platform::Vec3 p) { _to.position = p; }
  platform::Vec3 FromScale() const { return _from.scale; }
  platform::Vec3 ToScale() const { return _to.scale; }
  platform::Quat FromRot() const { return _from.rotation; }
  platform::Quat ToRot() const { return _to.rotation; }
  platform::Mat4 FromMatrix() const { return _from.Matrix(); }
  platform::Mat4 ToMatrix() const { return _to.Matrix(); }
  bool Reversed() const { return _reversed; }

  // Post-multiplies a pose by `m`; returns this instance.
  AnimationInstance& MultiplyFromMatrix(const platform::Mat4& m);
  AnimationInstance& MultiplyToMatrix(const platform::Mat4& m);

  // Blends of the poses, unclamped (a ratio beyond 0..1 extrapolates).
  platform::Vec3 PositionAt(float ratio) const;
  platform::Vec3 ScaleAt(float ratio) const;
  platform::Quat RotationAt(float ratio) const;

  void Play(std::function<void()> onEnd) { Play(0, std::move(onEnd)); }
  // Starts a run after `delay` seconds of real time (the settings' delay when 0 or less).
  void Play(float delay, std::function<void()> onEnd);
  // Stops both routines and leaves the forward end pose; raises OnStopped.
  void Stop();

  bool IsPlaying() const;
  // The running animation routine, or an empty handle.
  platform::RoutineHandle Handle() const { return _animationRoutine; }
  operator platform::RoutineHandle() const { return _animationRoutine; }

private:
  static platform::Routine AnimationRoutine(std::shared_ptr<AnimationInstance> self, float delay,
                                            std::function<void()> onEnd, bool reversed);
  static platform::Routine FadeRoutine(std::shared_ptr<AnimationInstance> self, bool reversed);
  void Apply(float ratio);
  platform::AlphaGroup* AlphaGroup();

  platform::Ref<platform::UiRect> _rt;
  platform::Ref<platform::AlphaGroup> _alphaGroup;
  bool _alphaGroupLooked = false;
  std::shared_ptr<AnimationSettings> _settings;
  platform::Ref<platform::Component> _caster;
  platform::RoutineHandle _animationRoutine;
  platform::RoutineHandle _fadeRoutine;
  AnimationPose _from;
  AnimationPose _to;
  bool _reversed = false;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<> _onStopped;
};

}  // namespace framework::menus

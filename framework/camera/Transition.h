#pragma once
// A timed blend to a managed camera: the brain's default blend is set to this transition's
// duration, style and curve, and a routine on the camera manager reports completion after
// `duration` seconds of real time.

#include <functional>
#include <memory>

#include "platform/base/AnimationCurve.h"
#include "platform/camera/VirtualCameraBrain.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace framework::camera {

class ManagedCamera;

enum class UpdateDurationTypes { Both = 0, Shorter = 1, Longer = 2 };

class Transition : public std::enable_shared_from_this<Transition> {
public:
  float duration = 0.5f;
  platform::BlendStyle style = platform::BlendStyle::EaseInOut;
  platform::AnimationCurve curve;

  // Run-time state of a running copy.
  platform::Ref<ManagedCamera> managedCameraOut;
  platform::Ref<ManagedCamera> managedCameraIn;
  std::function<void()> callback;
  float progression = 0;

  static std::shared_ptr<Transition> Create(float duration, platform::BlendStyle style);
  static std::shared_ptr<Transition> Create(float duration, const platform::AnimationCurve& curve);
  std::shared_ptr<Transition> Copy() const;

  void Play(ManagedCamera* out, ManagedCamera* in, std::function<void()> onDone);
  // Only while running: stops it, and calls the callback when `callCallback` is set.
  void Kill(bool callCallback);
  void UpdateDuration(float newDuration, UpdateDurationTypes type);

  float Duration() const { return duration; }
  platform::BlendStyle Style() const { return style; }
  const platform::AnimationCurve& Curve() const { return curve; }

  template <class V>
  void VisitFields(V& v) {
    v("duration", duration);
    v("style", style);
    v("curve", curve);
  }
  template <class C>
  void CheckFields(C& c) {
    c("duration", duration, 0.f, 3600.f);
  }

private:
  platform::Routine Progress(std::shared_ptr<Transition> self);
  void Finish();
  platform::RoutineHandle _routine;
};

}  // namespace framework::camera

#pragma once
// The brain on the real camera: in late update it follows the live virtual camera (the enabled
// one of highest priority, see VirtualCamera) and writes its pose to this object's transform
// and to the Camera's field of view on this object.
//
// When the live camera changes, the brain blends from where the real camera was to the new
// camera with `defaultBlend` (the very first live camera is taken at once). During a blend the
// pose is the source pose interpolated toward the live camera's current pose by the blend
// curve at timeBlended / duration: positions and fields of view linearly, rotations
// spherically. The source is the previous camera's current pose while it is still enabled, or
// the pose it had when the blend started once it is not. A change of live camera in the middle
// of a blend starts a new blend from the blended pose of that moment.
//
// ActiveBlend() hands out the blend in progress; its time blended and duration may be changed
// and take effect at the next late update. Blends advance in game time, or in real time with
// `ignoreTimeScale`.

#include "platform/base/AnimationCurve.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

// Numbered as designer data stores them.
enum class BlendStyle { Cut = 0, EaseInOut = 1, EaseIn = 2, EaseOut = 3, HardIn = 4, HardOut = 5, Linear = 6, Custom = 7 };

struct BlendDefinition {
  BlendStyle style = BlendStyle::EaseInOut;
  float duration = 2;
  AnimationCurve customCurve;  // for Custom: normalised time 0..1 to blend weight 0..1

  // The blend weight at normalised time t (clamped to 0..1). EaseInOut is smooth at both ends;
  // EaseIn arrives smoothly and EaseOut leaves smoothly (the other end straight); HardIn leaves
  // smoothly and arrives steeply, HardOut the reverse; Cut is 1 at once.
  float Evaluate(float t) const;
};

struct CameraBlend {
  Ref<VirtualCamera> from;  // empty when the blend started from a pose rather than a camera
  Ref<VirtualCamera> to;
  CameraPose fromPose;      // where the blend started
  BlendDefinition definition;
  float timeBlended = 0;
  float duration = 0;

  bool IsComplete() const { return !(timeBlended < duration); }
  float BlendWeight() const;
};

class VirtualCameraBrain : public Component {
public:
  BlendDefinition defaultBlend;
  bool ignoreTimeScale = false;

  VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
  bool IsBlending() const { return _blending; }
  // The blend in progress, or null.
  CameraBlend* ActiveBlend() { return _blending ? &_blend : nullptr; }
  const CameraBlend* ActiveBlend() const { return _blending ? &_blend : nullptr; }

  // The pose written at the last late update.
  const CameraPose& CurrentPose() const { return _pose; }

private:
  void OnLateUpdate() override;
  CameraPose BlendedPose() const;
  void Apply(const CameraPose& pose);

  Ref<VirtualCamera> _live;
  bool _hadLive = false;
  bool _blending = false;
  CameraBlend _blend;
  CameraPose _pose;
};

}  // namespace platform

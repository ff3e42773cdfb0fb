/*
 * Moves its object, and the real camera on it, to the pose of the highest-ranked virtual camera,
 * blending when that choice changes. Each late update moves the virtual cameras, picks one, starts
 * or advances a blend and applies the result. _pose holds what was last applied and is the
 * starting point when no live camera can supply one.
 */
#include "platform/camera/VirtualCameraBrain.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

constexpr float kSteep = 1.5708f;  // the end slope of the hard styles

// A Hermite segment from (0, 0) to (1, 1) with the given end slopes.
float Hermite(float t, float startSlope, float endSlope) {
  const float t2 = t * t, t3 = t2 * t;
  return (t3 - 2 * t2 + t) * startSlope + (-2 * t3 + 3 * t2) + (t3 - t2) * endSlope;
}

}  // namespace

float BlendDefinition::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (style) {
    case BlendStyle::Cut: return 1;
    // Zero slopes start and end at rest: t of 0.25 gives 0.15625.
    case BlendStyle::EaseInOut: return Hermite(t, 0, 0);
    case BlendStyle::EaseIn: return Hermite(t, 1, 0);
    case BlendStyle::EaseOut: return Hermite(t, 0, 1);
    case BlendStyle::HardIn: return Hermite(t, 0, kSteep);
    case BlendStyle::HardOut: return Hermite(t, kSteep, 0);
    case BlendStyle::Linear: return t;
    case BlendStyle::Custom: return customCurve.Length() > 0 ? std::clamp(customCurve.Evaluate(t), 0.0f, 1.0f) : t;
  }
  return t;
}

float CameraBlend::BlendWeight() const {
  // A zero, negative or NaN duration counts as finished and is never divided by.
  if (!(duration > 0)) return 1;
  return definition.Evaluate(timeBlended / duration);
}

CameraPose VirtualCameraBrain::BlendedPose() const {
  VirtualCamera* target = _blend.to.Get();
  if (!target) return _pose;
  const CameraPose end = target->Pose();
  VirtualCamera* source = _blend.from.Get();
  // A source that is still enabled can keep moving during the blend; otherwise the stored start
  // pose stands in.
  const CameraPose start = source && source->IsActiveAndEnabled() ? source->Pose() : _blend.fromPose;
  const float w = _blend.BlendWeight();
  CameraPose p;
  p.position = start.position + (end.position - start.position) * w;
  p.rotation = glm::normalize(math::SlerpUnclamped(start.rotation, end.rotation, w));
  p.fieldOfView = start.fieldOfView + (end.fieldOfView - start.fieldOfView) * w;
  return p;
}

void VirtualCameraBrain::OnLateUpdate() {
  // Must come before a pose is read, since Pose only reports the transform.
  for (VirtualCamera* c : VirtualCamera::Enabled()) c->UpdateTransform();

  VirtualCamera* best = VirtualCamera::Highest();
  VirtualCamera* live = _live.Get();
  if (live && !live->IsActiveAndEnabled()) live = nullptr;

  if (best && best != live) {
    const bool first = !_hadLive;
    // Taken before _blend is overwritten, because BlendedPose reads it. If C takes over halfway
    // from A to B, the new blend starts at that halfway pose and has no source, so its start stays
    // fixed.
    const CameraPose start = _blending ? BlendedPose() : (live ? live->Pose() : _pose);
    _blend = CameraBlend{};
    _blend.from = _blending ? nullptr : live;
    _blend.to = best;
    _blend.fromPose = start;
    _blend.definition = defaultBlend;
    _blend.duration = defaultBlend.duration;
    // The first camera cuts in, as there is no earlier virtual camera to blend from.
    _blending = !first && defaultBlend.style != BlendStyle::Cut && defaultBlend.duration > 0;
    _live = best;
    _hadLive = true;
  } else if (_blending) {
    _blend.timeBlended += ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (_blend.IsComplete() || !_blend.to) _blending = false;
  }

  if (!best) {
    _blending = false;
    // _hadLive stays set, so the next camera can blend from the last applied pose.
    _live = nullptr;
    return;
  }
  Apply(_blending ? BlendedPose() : best->Pose());
}

void VirtualCameraBrain::Apply(const CameraPose& pose) {
  // Kept for later blends, which may have to start here.
  _pose = pose;
  transform().SetPositionAndRotation(pose.position, pose.rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

}  // namespace platform

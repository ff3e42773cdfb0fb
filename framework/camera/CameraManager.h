/*
 * Offers three ways to describe a camera switch: a ready Transition, a duration, or a speed from
 * which a duration is worked out. The duration forms build a Transition and the speed forms go
 * through the duration forms, so a change to the first overload reaches them all. Managed cameras
 * add and remove themselves here, and calls to switch usually arrive through their own forwarding
 * methods.
 */
#pragma once
// The real camera's manager: managed virtual cameras switched to by name or index through
// timed or speed-based transitions, and camera shakes composed into the view matrix every frame.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/app/Singleton.h"
#include "framework/camera/ManagedCamera.h"
#include "framework/camera/Shake.h"
#include "framework/camera/Transition.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCameraBrain.h"

namespace framework::camera {

class CameraManager : public app::Singleton<CameraManager> {
public:
  // An optional choice of camera. When it is empty, Camera() looks for the component on the
  // manager's own object; brain works the same way.
  platform::Ref<platform::Camera> camera;
  platform::Ref<platform::VirtualCameraBrain> brain;
  // Used by a managed camera that has no default transition of its own. It may be null, and such a
  // camera then logs an error instead of switching.
  std::shared_ptr<framework::camera::Transition> defaultTransition;
  // The copy made for the latest switch, not the object the caller passed in. It is null until the
  // first switch, and the manager does not clear it when the transition ends.
  std::shared_ptr<framework::camera::Transition> currentTransition;
  // Names the target from the moment a switch starts, not from the moment the blend is over.
  platform::Ref<ManagedCamera> currentManagedCamera;

  platform::Camera* Camera() const;
  platform::VirtualCameraBrain* Brain() const;
  const std::shared_ptr<framework::camera::Transition>& DefaultTransition() const { return defaultTransition; }
  ManagedCamera* CurrentManagedCamera() const { return currentManagedCamera.Get(); }
  const std::vector<platform::Ref<ManagedCamera>>& ManagedCameras() const { return _managedCameras; }

  // Both lookups return null when nothing fits, so callers must test the result.
  ManagedCamera* GetManagedCamera(std::string_view name) const;
  ManagedCamera* GetManagedCamera(int index) const;
  void AddManagedCamera(ManagedCamera* managed);
  void RemoveManagedCamera(ManagedCamera* managed);

  void Transition(ManagedCamera* target, const std::shared_ptr<framework::camera::Transition>& transition,
                  std::function<void()> callback = nullptr);
  void Transition(ManagedCamera* target, float duration, std::function<void()> callback = nullptr);
  void Transition(ManagedCamera* target, float duration, platform::BlendStyle style,
                  std::function<void()> callback = nullptr);
  void Transition(ManagedCamera* target, float duration, const platform::AnimationCurve& curve,
                  std::function<void()> callback = nullptr);
  void TransitionBySpeed(ManagedCamera* target, float speed, std::function<void()> callback = nullptr);
  void TransitionBySpeed(ManagedCamera* target, float speed, platform::BlendStyle style,
                         std::function<void()> callback = nullptr);
  void TransitionBySpeed(ManagedCamera* target, float speed, const platform::AnimationCurve& curve,
                         std::function<void()> callback = nullptr);
  // The second float here is the cap in seconds, while the first is a speed in units per second;
  // in the Transition overloads a lone float is a duration.
  void TransitionBySpeed(ManagedCamera* target, float speed, float maxDuration,
                         std::function<void()> callback = nullptr);
  void TransitionBySpeed(ManagedCamera* target, float speed, float maxDuration, platform::BlendStyle style,
                         std::function<void()> callback = nullptr);
  void TransitionBySpeed(ManagedCamera* target, float speed, float maxDuration, const platform::AnimationCurve& curve,
                         std::function<void()> callback = nullptr);
  float DurationFromSpeed(ManagedCamera* target, float speed, float maxDuration) const;
  // Acts on the latest transition, and does nothing before the first switch.
  void UpdateCurrentTransitionDuration(float duration, UpdateDurationTypes type);

  std::shared_ptr<Shake> ShakePlay(const Shake& shake);
  std::shared_ptr<Shake> ShakePlay(SmoothTypes smooth, NoiseTypes noise, platform::Vec3 moveExtent,
                                   platform::Vec3 rotateExtent, float speed);
  // With a duration the shake ends by itself; the overload without one loops until it is stopped.
  std::shared_ptr<Shake> ShakePlay(SmoothTypes smooth, NoiseTypes noise, platform::Vec3 moveExtent,
                                   platform::Vec3 rotateExtent, float speed, float duration);
  // Stopped shakes stay in the list until a later OnLateUpdate finds them done. Without immediate,
  // they fade out first.
  void ShakeStopAll(bool immediate);
  // Running shake copies, in start order (shared by every manager).
  static std::vector<std::shared_ptr<Shake>>& Shakes();

private:
  // Works in the late update so that movement made in the ordinary update is already in the
  // transform it reads.
  void OnLateUpdate() override;

  // In registration order, which is what the index lookup counts by.
  std::vector<platform::Ref<ManagedCamera>> _managedCameras;
};

}  // namespace framework::camera

#pragma once
// A virtual camera the camera manager can switch to by name or index.

#include <functional>
#include <memory>

#include "framework/camera/Transition.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace framework::camera {

class ManagedCamera : public platform::Component {
public:
  std::shared_ptr<framework::camera::Transition> defaultTransition;  // may be none
  bool activate = true;
  bool stayActivate = false;
  bool setCurrentOnCreate = false;

  // The wrapped virtual camera (taken from the same object when not set).
  platform::VirtualCamera* WrappedCamera() const;
  void SetWrappedCamera(platform::VirtualCamera* camera) { _camera = camera; }

  void Activate(bool force);
  void Deactivate();

  void Transition(std::function<void()> callback = nullptr);
  void Transition(std::shared_ptr<framework::camera::Transition> transition, std::function<void()> callback = nullptr);
  void Transition(float duration, std::function<void()> callback = nullptr);
  void Transition(float duration, platform::BlendStyle style, std::function<void()> callback = nullptr);
  void Transition(float duration, const platform::AnimationCurve& curve, std::function<void()> callback = nullptr);
  void TransitionBySpeed(float speed, std::function<void()> callback = nullptr);
  void TransitionBySpeed(float speed, platform::BlendStyle style, std::function<void()> callback = nullptr);
  void TransitionBySpeed(float speed, const platform::AnimationCurve& curve, std::function<void()> callback = nullptr);
  void TransitionBySpeed(float speed, float maxDuration, std::function<void()> callback = nullptr);
  void TransitionBySpeed(float speed, float maxDuration, platform::BlendStyle style,
                         std::function<void()> callback = nullptr);
  void TransitionBySpeed(float speed, float maxDuration, const platform::AnimationCurve& curve,
                         std::function<void()> callback = nullptr);

protected:
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}

private:
  void OnCreate() override;
  void OnDestroy() override;
  platform::Ref<platform::VirtualCamera> _camera;
};

// The plain virtual camera kind; the other rig kinds of the camera system are not used here.
class ManagedVirtualCamera : public ManagedCamera {};

}  // namespace framework::camera

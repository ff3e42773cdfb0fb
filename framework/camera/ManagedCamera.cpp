/*
 * Ties a virtual camera to the camera manager: it registers on creation, sets its starting state
 * and unregisters on destruction. The switching methods pass this camera and their arguments to
 * the manager overload of the same shape, and do nothing, callback included, when there is no
 * manager. Only the form without a transition or timing chooses a default first. Activate and
 * Deactivate keep a flag beside the object's own active state, so that the hooks run on changes.
 */
#include "framework/camera/ManagedCamera.h"

#include "framework/camera/CameraManager.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"

namespace framework::camera {

// Falls back to a lookup on each call, so it also works before OnCreate has filled the reference.
platform::VirtualCamera* ManagedCamera::WrappedCamera() const {
  if (auto* c = _camera.Get()) return c;
  return GetComponent<platform::VirtualCamera>();
}

void ManagedCamera::OnCreate() {
  if (!_camera) _camera = GetComponent<platform::VirtualCamera>();
  // Registration comes first, so the manager already lists this camera when the switch at the end
  // of this method runs.
  if (CameraManager* manager = CameraManager::Instance()) manager->AddManagedCamera(this);
  // The flag starts out true, so a plain Activate would skip its work; force makes the hook run
  // and switches the object on. For the same reason Deactivate does its work here without forcing.
  if (stayActivate) Activate(true);
  else Deactivate();
  // Set before the switch below, since doing it afterwards would overwrite any priority the
  // transition gives this camera.
  if (auto* v = WrappedCamera()) v->priority = -1;
  if (setCurrentOnCreate) Transition();
}

void ManagedCamera::OnDestroy() {
  // Unregister only from a manager that exists: none is made while scenes are torn down.
  if (CameraManager* manager = CameraManager::CurrentInstance()) manager->RemoveManagedCamera(this);
}

void ManagedCamera::Activate(bool force) {
  if (!activate || force) {
    // The hook runs while the object may still be inactive, and before the flag changes.
    OnActivate();
    sceneObject().SetActive(true);
  }
  activate = true;
}

void ManagedCamera::Deactivate() {
  if (activate) {
    OnDeactivate();
    // A camera marked stayActivate keeps its object switched on; for it, deactivation means just
    // the hook and the flag.
    if (!stayActivate) sceneObject().SetActive(false);
  }
  activate = false;
}

void ManagedCamera::Transition(std::function<void()> callback) {
  CameraManager* manager = CameraManager::Instance();
  if (!manager) return;
  // The camera's own default wins over the manager's.
  std::shared_ptr<framework::camera::Transition> t = defaultTransition ? defaultTransition : manager->DefaultTransition();
  if (!t) {
    // With neither default set, the switch is refused and the callback is dropped.
    platform::Log::Error("[CameraManager] No transition for camera " + Name());
    return;
  }
  manager->Transition(this, t, std::move(callback));
}

void ManagedCamera::Transition(std::shared_ptr<framework::camera::Transition> t, std::function<void()> callback) {
  // A null transition is passed on as it is, and the manager then plays a default-constructed one,
  // unlike the form above, which logs an error.
  if (CameraManager* m = CameraManager::Instance()) m->Transition(this, t, std::move(callback));
}
void ManagedCamera::Transition(float duration, std::function<void()> callback) {
  if (CameraManager* m = CameraManager::Instance()) m->Transition(this, duration, std::move(callback));
}
void ManagedCamera::Transition(float duration, platform::BlendStyle style, std::function<void()> callback) {
  if (CameraManager* m = CameraManager::Instance()) m->Transition(this, duration, style, std::move(callback));
}
void ManagedCamera::Transition(float duration, const platform::AnimationCurve& curve, std::function<void()> callback) {
  if (CameraManager* m = CameraManager::Instance()) m->Transition(this, duration, curve, std::move(callback));
}
void ManagedCamera::TransitionBySpeed(float speed, std::function<void()> callback) {
  // The manager works out the duration from its own position at the time of this call, so later
  // movement of either camera does not change it.
  if (CameraManager* m = CameraManager::Instance()) m->TransitionBySpeed(this, speed, std::move(callback));
}
void ManagedCamera::TransitionBySpeed(float speed, platform::BlendStyle style, std::function<void()> callback) {
  if (CameraManager* m = CameraManager::Instance()) m->TransitionBySpeed(this, speed, style, std::move(callback));
}
void ManagedCamera::TransitionBySpeed(float speed, const platform::AnimationCurve& curve,
                                      std::function<void()> callback) {
  if (CameraManager* m = CameraManager::Instance()) m->TransitionBySpeed(this, speed, curve, std::move(callback));
}
void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, std::function<void()> callback) {
  if (CameraManager* m = CameraManager::Instance())
    m->TransitionBySpeed(this, speed, maxDuration, std::move(callback));
}
void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, platform::BlendStyle style,
                                      std::function<void()> callback) {
  if (CameraManager* m = CameraManager::Instance())
    m->TransitionBySpeed(this, speed, maxDuration, style, std::move(callback));
}
void ManagedCamera::TransitionBySpeed(float speed, float maxDuration, const platform::AnimationCurve& curve,
                                      std::function<void()> callback) {
  if (CameraManager* m = CameraManager::Instance())
    m->TransitionBySpeed(this, speed, maxDuration, curve, std::move(callback));
}

}  // namespace framework::camera

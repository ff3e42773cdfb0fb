/*
 * Keeps the list of managed cameras, switches between them through timed transitions, and applies
 * the running shakes to the real camera. The Transition overloads end in the one taking a
 * transition object, and the speed variants first turn distance into a duration. Shakes sit in a
 * list shared by all managers: ShakePlay adds initialized copies, and the late update combines
 * them into one view matrix and drops those that are done.
 */
#include "framework/camera/CameraManager.h"

#include <limits>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"

namespace framework::camera {

namespace {
// The list is a function-level static and outlasts any one manager, so it needs this registered
// reset to be emptied.
const bool s_reset = platform::StaticResets::Register([] { CameraManager::Shakes().clear(); });
}

std::vector<std::shared_ptr<Shake>>& CameraManager::Shakes() {
  static std::vector<std::shared_ptr<Shake>> shakes;
  return shakes;
}

// An assigned camera wins; otherwise the component on the same object is looked up on each call
// and not stored.
platform::Camera* CameraManager::Camera() const {
  if (auto* c = camera.Get()) return c;
  return GetComponent<platform::Camera>();
}

platform::VirtualCameraBrain* CameraManager::Brain() const {
  if (auto* b = brain.Get()) return b;
  return GetComponent<platform::VirtualCameraBrain>();
}

ManagedCamera* CameraManager::GetManagedCamera(std::string_view name) const {
  // Searches from the back, so of two cameras with the same name the one added last is returned.
  // Empty references are skipped.
  for (auto it = _managedCameras.rbegin(); it != _managedCameras.rend(); ++it)
    if (ManagedCamera* c = it->Get(); c && c->sceneObject().Name() == name) return c;
  platform::Log::Error("Unable to find camera " + std::string(name) + "!");
  return nullptr;
}

// An index in range can still give null, without a log entry, when the reference at that place is
// empty.
ManagedCamera* CameraManager::GetManagedCamera(int index) const {
  if (index >= 0 && index < static_cast<int>(_managedCameras.size()))
    return _managedCameras[static_cast<size_t>(index)].Get();
  platform::Log::Errorf("Unable to find camera at index {0}!", index);
  return nullptr;
}

void CameraManager::AddManagedCamera(ManagedCamera* managed) {
  if (managed) _managedCameras.emplace_back(managed);
}

void CameraManager::RemoveManagedCamera(ManagedCamera* managed) {
  // Also drops references that have become empty, so the indices of later cameras can shift by
  // more than one.
  std::erase_if(_managedCameras, [managed](const platform::Ref<ManagedCamera>& r) {
    return !r || r.Get() == managed;
  });
}

void CameraManager::Transition(ManagedCamera* target, const std::shared_ptr<framework::camera::Transition>& transition,
                               std::function<void()> callback) {
  // Asking for the current camera changes nothing: a running transition goes on, and the new
  // callback is not called.
  if (target == currentManagedCamera.Get()) return;
  // The old transition is killed without its callback before being replaced, so an interrupted
  // switch does not report completion. The new one is a copy, which keeps run-time state out of a
  // transition that several cameras may share; none given means default settings.
  if (currentTransition) currentTransition->Kill(false);
  currentTransition = transition ? transition->Copy() : std::make_shared<framework::camera::Transition>();
  ManagedCamera* out = currentManagedCamera.Get();
  // Set before Play, so code that Play runs already sees the new camera as current.
  currentManagedCamera = target;
  currentTransition->Play(out, target, std::move(callback));
}

void CameraManager::Transition(ManagedCamera* target, float duration, std::function<void()> callback) {
  Transition(target, framework::camera::Transition::Create(duration, platform::BlendStyle::EaseInOut), std::move(callback));
}
void CameraManager::Transition(ManagedCamera* target, float duration, platform::BlendStyle style,
                               std::function<void()> callback) {
  Transition(target, framework::camera::Transition::Create(duration, style), std::move(callback));
}
void CameraManager::Transition(ManagedCamera* target, float duration, const platform::AnimationCurve& curve,
                               std::function<void()> callback) {
  Transition(target, framework::camera::Transition::Create(duration, curve), std::move(callback));
}

// Distance is measured from the manager's own transform to the wrapped camera, or to the managed
// object when nothing is wrapped. For example, 10 units at speed 4 give 2.5 seconds, cut to 2 by a
// maxDuration of 2. A missing target or a speed of zero or less gives maxDuration, which avoids
// the division.
float CameraManager::DurationFromSpeed(ManagedCamera* target, float speed, float maxDuration) const {
  if (!target || speed <= 0) return maxDuration;
  platform::Vec3 to = target->WrappedCamera() ? target->WrappedCamera()->transform().Position()
                                              : target->transform().Position();
  float d = glm::length(to - transform().Position()) / speed;
  return std::min(d, maxDuration);
}

void CameraManager::TransitionBySpeed(ManagedCamera* target, float speed, std::function<void()> callback) {
  TransitionBySpeed(target, speed, std::numeric_limits<float>::infinity(), std::move(callback));
}
void CameraManager::TransitionBySpeed(ManagedCamera* target, float speed, platform::BlendStyle style,
                                      std::function<void()> callback) {
  TransitionBySpeed(target, speed, std::numeric_limits<float>::infinity(), style, std::move(callback));
}
void CameraManager::TransitionBySpeed(ManagedCamera* target, float speed, const platform::AnimationCurve& curve,
                                      std::function<void()> callback) {
  TransitionBySpeed(target, speed, std::numeric_limits<float>::infinity(), curve, std::move(callback));
}
void CameraManager::TransitionBySpeed(ManagedCamera* target, float speed, float maxDuration,
                                      std::function<void()> callback) {
  Transition(target, DurationFromSpeed(target, speed, maxDuration), std::move(callback));
}
void CameraManager::TransitionBySpeed(ManagedCamera* target, float speed, float maxDuration,
                                      platform::BlendStyle style, std::function<void()> callback) {
  Transition(target, DurationFromSpeed(target, speed, maxDuration), style, std::move(callback));
}
void CameraManager::TransitionBySpeed(ManagedCamera* target, float speed, float maxDuration,
                                      const platform::AnimationCurve& curve, std::function<void()> callback) {
  Transition(target, DurationFromSpeed(target, speed, maxDuration), curve, std::move(callback));
}

void CameraManager::UpdateCurrentTransitionDuration(float duration, UpdateDurationTypes type) {
  if (currentTransition) currentTransition->UpdateDuration(duration, type);
}

// Works on a copy because Initialize changes timing and smoothing; the caller's shake stays a
// reusable preset, and the same one can run several times at once. Stop must be called on the
// returned object, not on the preset.
std::shared_ptr<Shake> CameraManager::ShakePlay(const Shake& shake) {
  auto copy = std::make_shared<Shake>(shake);
  copy->Initialize();
  Shakes().push_back(copy);
  return copy;
}

std::shared_ptr<Shake> CameraManager::ShakePlay(SmoothTypes smooth, NoiseTypes noise, platform::Vec3 moveExtent,
                                                platform::Vec3 rotateExtent, float speed) {
  return ShakePlay(*Shake::Create(smooth, noise, moveExtent, rotateExtent, speed));
}

std::shared_ptr<Shake> CameraManager::ShakePlay(SmoothTypes smooth, NoiseTypes noise, platform::Vec3 moveExtent,
                                                platform::Vec3 rotateExtent, float speed, float duration) {
  return ShakePlay(*Shake::Create(smooth, noise, moveExtent, rotateExtent, speed, duration));
}

// Only changes the state of the shakes; they leave the list in a later OnLateUpdate, once IsDone
// holds.
void CameraManager::ShakeStopAll(bool immediate) {
  for (auto& s : Shakes()) s->Stop(immediate);
}

void CameraManager::OnLateUpdate() {
  auto& shakes = Shakes();
  if (shakes.empty()) return;
  platform::Camera* cam = Camera();
  platform::Mat4 m(1.0f);
  // Runs backwards so that erasing entry i does not move the entries still to be visited. A shake
  // that has just finished still adds its matrix in this pass.
  for (size_t i = shakes.size(); i-- > 0;) {
    m = m * shakes[i]->ComputeMatrix();
    if (shakes[i]->IsDone()) {
      shakes.erase(shakes.begin() + static_cast<std::ptrdiff_t>(i));
      // Gives the camera its normal view matrix back. If other shakes remain, the override is set
      // again below.
      if (cam) cam->ResetWorldToCameraMatrix();
    }
  }
  // Negates z between the manager's local space and the shake: with an identity shake, a point at
  // local z 5 ends at -5 in view space.
  platform::Mat4 flip(1.0f);
  flip[2][2] = -1;
  m = m * flip;
  if (!shakes.empty() && cam) cam->SetWorldToCameraMatrix(m * transform().WorldToLocal());
}

}  // namespace framework::camera

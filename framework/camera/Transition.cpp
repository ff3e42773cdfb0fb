/*
 * Blends between two managed cameras and reports when the time is up. Play hands the blend
 * settings to the brain and swaps camera priorities; with both cameras and an active manager, the
 * Progress routine counts real time and ends in Finish, otherwise Finish runs at once. Finish sets
 * progression to 1, by which Kill knows there is nothing left to stop.
 */
#include "framework/camera/Transition.h"

#include "framework/camera/CameraManager.h"
#include "framework/camera/ManagedCamera.h"
#include "platform/core/Time.h"

namespace framework::camera {

std::shared_ptr<Transition> Transition::Create(float duration, platform::BlendStyle style) {
  auto t = std::make_shared<Transition>();
  t->duration = duration;
  t->style = style;
  return t;
}

std::shared_ptr<Transition> Transition::Create(float duration, const platform::AnimationCurve& curve) {
  auto t = Create(duration, platform::BlendStyle::Custom);
  t->curve = curve;
  return t;
}

// Takes the settings alone; the copy starts with no cameras, callback or progress.
std::shared_ptr<Transition> Transition::Copy() const {
  auto t = std::make_shared<Transition>();
  t->duration = duration;
  t->style = style;
  t->curve = curve;
  return t;
}

void Transition::Play(ManagedCamera* out, ManagedCamera* in, std::function<void()> onDone) {
  managedCameraOut = out;
  managedCameraIn = in;
  callback = std::move(onDone);
  CameraManager* manager = CameraManager::Instance();
  if (platform::VirtualCameraBrain* brain = manager ? manager->Brain() : nullptr) {
    brain->defaultBlend.duration = duration;
    brain->defaultBlend.style = style;
    brain->defaultBlend.customCurve = curve;
  }
  if (out) {
    out->Deactivate();
    if (auto* v = out->WrappedCamera()) v->priority = -1;
  }
  if (in) {
    in->Activate(false);
    if (auto* v = in->WrappedCamera()) v->priority = 1;
  }
  if (out && in && manager && manager->IsActiveAndEnabled()) {
    // The routine holds a shared pointer that keeps this object alive while it runs, so Play must
    // be called on a transition owned by a shared_ptr.
    _routine = manager->StartRoutine(Progress(shared_from_this()));
    return;
  }
  Finish();
}

platform::Routine Transition::Progress(std::shared_ptr<Transition> self) {
  const float start = platform::Time::UnscaledTime();
  while (platform::Time::UnscaledTime() - start < self->duration) {
    self->progression = self->duration > 0 ? (platform::Time::UnscaledTime() - start) / self->duration : 1;
    co_await platform::NextFrame{};
  }
  self->_routine.Clear();
  self->Finish();
}

void Transition::Finish() {
  progression = 1;
  if (callback) {
    // The local copy keeps the function alive if the callback assigns a new one, for instance by
    // calling Play again.
    auto cb = callback;
    cb();
  }
}

void Transition::Kill(bool callCallback) {
  if (progression >= 1) return;
  if (CameraManager* manager = CameraManager::Instance()) manager->StopRoutine(_routine);
  _routine.Clear();
  if (callCallback && callback) {
    auto cb = callback;
    cb();
  }
}

void Transition::UpdateDuration(float newDuration, UpdateDurationTypes type) {
  CameraManager* manager = CameraManager::Instance();
  platform::VirtualCameraBrain* brain = manager ? manager->Brain() : nullptr;
  platform::CameraBlend* blend = brain ? brain->ActiveBlend() : nullptr;
  if (!blend || blend->IsComplete()) return;
  float remaining = blend->duration - blend->timeBlended;
  if (type == UpdateDurationTypes::Longer && newDuration < remaining) return;
  if (type == UpdateDurationTypes::Shorter && newDuration > remaining) return;
  // Keeps the blended fraction: 0.5 s into a 2 s blend is a quarter, so a new duration of 1 s
  // moves the time to 0.25 s.
  if (blend->duration > 0) blend->timeBlended = blend->timeBlended / blend->duration * newDuration;
  blend->duration = newDuration;
}

}  // namespace framework::camera

/*
 * Shows and hides the loading screen and eases its progress bar toward a reported value.
 * UpdateProgress carries position and velocity from call to call and advances by one frame's time,
 * so the bar moves only while it keeps being called.
 */
#include "framework/app/SceneLoadingScreen.h"

#include "platform/core/Time.h"

namespace framework::app {

void SceneLoadingScreen::OnSingletonCreate() {
  if (auto* group = _group.Get()) group->SetAlpha(1);
}

void SceneLoadingScreen::Show() {
  if (auto* bar = _progressBar.Get()) bar->SetFillAmount(0);
  sceneObject().SetActive(true);
}

void SceneLoadingScreen::Hide() { sceneObject().SetActive(false); }

void SceneLoadingScreen::SetLoadingInfo(std::string_view info) {
  if (auto* text = _infoTxt.Get()) text->SetText(std::string(info));
}

void SceneLoadingScreen::UpdateProgress(float progress) {
  // Called on whichever screen; it acts on the current instance.
  SceneLoadingScreen* self = Instance();
  if (!self) return;
  platform::Image* bar = self->_progressBar.Get();
  if (!bar) return;
  // Critically damped smoothing (the classic spring approximation).
  const float dt = platform::Time::DeltaTime();
  const float omega = 2.0f / _progressBarSmoothing;
  const float x = omega * dt;
  // Approximates exp(-x), the share of the distance left after this step: x = 0 gives 1, x = 1
  // gives 1 / 2.715, about 0.368.
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float current = self->_smoothProgress;
  const float target = progress;
  const float c = current - target;
  const float tmp = (self->_progressVelocity + omega * c) * dt;
  self->_progressVelocity = (self->_progressVelocity - omega * tmp) * k;
  float next = target + (c + tmp) * k;
  // Stops an overshoot: going from 0.2 toward 0.5, a result of 0.52 becomes 0.5 and the velocity
  // is cleared.
  if ((target > current && next > target) || (target < current && next < target)) {
    next = target;
    self->_progressVelocity = 0;
  }
  self->_smoothProgress = next;
  bar->SetFillAmount(next);
}

}  // namespace framework::app

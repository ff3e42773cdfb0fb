/*
 * Subscribes to the banner height while enabled and writes each report into the camera's inset,
 * which goes back to 0 on disable.
 */
#include "framework/publisher/AdsCameraInset.h"

#include <cmath>

#include "framework/publisher/AdsSafeArea.h"
#include "platform/camera/Camera.h"

namespace framework::publisher {

void AdsCameraInset::OnEnable() {
  platform::Ref<AdsCameraInset> self(this);
  _listener = AdsSafeArea::onAdsHeightChanged().Subscribe([self](float height) {
    if (AdsCameraInset* inset = self.Get()) inset->Apply(height);
  });
  Apply(AdsSafeArea::Height());
}

void AdsCameraInset::OnDisable() {
  _listener.Reset();
  Apply(0);
}

void AdsCameraInset::Apply(float height) {
  if (!_camera) _camera.Reset(GetComponent<platform::Camera>());
  // NaN, infinity and negative heights become 0, so the inset stays finite and non-negative.
  if (platform::Camera* camera = _camera.Get()) camera->bottomInset = std::isfinite(height) && height > 0 ? height : 0;
}

}  // namespace framework::publisher

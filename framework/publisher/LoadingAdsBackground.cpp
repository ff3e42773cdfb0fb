/*
 * Shows and hides an object together with one pending close callback.
 */
#include "framework/publisher/LoadingAdsBackground.h"

namespace framework::publisher {

void LoadingAdsBackground::Activate(std::function<void()> closeCallback) {
  sceneObject().SetActive(true);
  callback = std::move(closeCallback);
}

void LoadingAdsBackground::Deactivate() {
  sceneObject().SetActive(false);
  callback = nullptr;
}

void LoadingAdsBackground::ButtonClose() {
  // Calls a copy, so the callback may itself call Deactivate, which clears the member. The
  // Deactivate below also undoes an Activate made inside the callback.
  if (auto close = callback) close();
  Deactivate();
}

}  // namespace framework::publisher

/*
 * Declares a screen that must already be placed in a scene, since its rules forbid automatic
 * creation; the smoothing state lives in the instance between progress calls.
 */
#pragma once
// The loading screen that covers level loads with a smoothed progress bar.

#include <string_view>

#include "framework/app/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace framework::app {

class SceneLoadingScreen : public Singleton<SceneLoadingScreen> {
public:
  // A second screen is destroyed with its whole object, and Instance() stays null until an active
  // screen is found.
  static constexpr SingletonAttribute Attribute{KeepAcrossScenesMode::Enable, MultipleInstanceMode::Ignore,
                                                AutoCreateMode::Disable, DestroyMode::SceneObject};
  platform::Ref<platform::AlphaGroup> _group;
  platform::Ref<platform::Image> _progressBar;
  platform::Ref<platform::Text> _infoTxt;  // optional
  // In seconds; it is a divisor in UpdateProgress, so it must stay above zero.
  static constexpr float _progressBarSmoothing = 0.1f;

  void Show();
  void Hide();
  void UpdateProgress(float progress);
  void SetLoadingInfo(std::string_view info);
  float SmoothProgress() const { return _smoothProgress; }

private:
  void OnSingletonCreate() override;
  float _progressVelocity = 0;
  float _smoothProgress = 0;
};

}  // namespace framework::app

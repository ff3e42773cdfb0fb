#pragma once
// A rewarded button that shows whether a video is ready: the "available" sprite on an
// interactable button, or the "not available" sprite on a disabled one, optionally turning as a
// ticking spinner of rotateStep positions per turn (one turn every rotateSpeed seconds). An
// optional progression image empties over autoProgressionDuration seconds.

#include <string>

#include "framework/publisher/RewardedButton.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace framework::publisher {

enum class RotationDirections : int32_t { Right = 0, Left = 1 };

class RewardedButtonSwitchSprite : public RewardedButton {
public:
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Image> image;
  std::string spriteVideoAvailable;
  std::string spriteVideoNotAvailable;
  bool rotateVideoNotAvailable = false;
  float rotateSpeed = 1.0f;
  int32_t rotateStep = 8;
  RotationDirections rotationDirection = RotationDirections::Right;
  platform::Ref<platform::Image> imageProgression;
  bool autoProgression = false;
  float autoProgressionDuration = 3.0f;
  bool showProgression = false;

  void StartProgression(float duration);

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnRewardedVideoAvailable() override;
  void OnRewardedVideoNotAvailable() override;

private:
  void SetImageRotation(float degrees);

  platform::Tween _rotationTween;
  platform::Tween _progressionTween;
  float _rotation = 0;
};

}  // namespace framework::publisher

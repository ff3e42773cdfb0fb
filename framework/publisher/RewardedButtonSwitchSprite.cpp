/*
 * Maps video availability to a sprite, an interactable flag and an optional stepped spinner, and
 * drains a progression image with a tween. The base OnEnable may call the availability hooks at
 * once, so sprite and spinner are set before the progression is handled. A running tween is killed
 * before its replacement starts, and both are killed on disable.
 */
#include "framework/publisher/RewardedButtonSwitchSprite.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace framework::publisher {

void RewardedButtonSwitchSprite::OnEnable() {
  RewardedButton::OnEnable();
  if (!showProgression)
    if (platform::Image* progression = imageProgression.Get()) progression->sceneObject().SetActive(false);
  if (autoProgression) StartProgression(autoProgressionDuration);
}

void RewardedButtonSwitchSprite::OnDisable() {
  RewardedButton::OnDisable();
  // Cleared so that the next enable hides the progression image again, unless autoProgression
  // restarts it.
  showProgression = false;
  _progressionTween.Kill();
  _rotationTween.Kill();
}

void RewardedButtonSwitchSprite::StartProgression(float duration) {
  showProgression = true;
  platform::Image* progression = imageProgression.Get();
  if (!progression) return;
  progression->sceneObject().SetActive(true);
  progression->SetFillAmount(1);
  _progressionTween.Kill();
  // The tween reaches the image through a Ref: once the image is gone, reads give 0 and writes are
  // skipped.
  platform::Ref<platform::Image> target(progression);
  _progressionTween = platform::tween::To(
                          [target] { return target ? target->FillAmount() : 0.0f; },
                          [target](float v) {
                            if (platform::Image* i = target.Get()) i->SetFillAmount(v);
                          },
                          0.0f, duration, progression)
                          .SetEase(platform::Ease::Linear);
}

void RewardedButtonSwitchSprite::OnRewardedVideoAvailable() {
  if (platform::Image* i = image.Get()) i->SetSpriteName(spriteVideoAvailable);
  if (platform::Button* b = button.Get()) b->SetInteractable(true);
  _rotationTween.Kill();
  SetImageRotation(0);
}

void RewardedButtonSwitchSprite::OnRewardedVideoNotAvailable() {
  // Degrees per tick: 8 steps give 45. Zero or a negative count is taken as one step, which keeps
  // the division valid.
  const float step = 360.0f / static_cast<float>(rotateStep > 0 ? rotateStep : 1);
  if (platform::Image* i = image.Get()) i->SetSpriteName(spriteVideoNotAvailable);
  if (platform::Button* b = button.Get()) b->SetInteractable(false);
  if (!rotateVideoNotAvailable) return;
  _rotationTween.Kill();
  _rotation = 0;
  const float end = rotationDirection == RotationDirections::Right ? 360.0f : -360.0f;
  _rotationTween = platform::tween::To([this] { return _rotation; },
                                       [this, step](float v) {
                                         _rotation = v;
                                         // Snaps the smooth angle down to a whole step. With a
                                         // step of 45, v = 100 gives floor(2.2) = 2, so 90
                                         // degrees; turning the other way, v = -100 gives -3
                                         // steps, so -135.
                                         SetImageRotation(step * std::floor(v / step));
                                       },
                                       end, rotateSpeed, this)
                       .SetEase(platform::Ease::Linear)
                       .SetLoops(-1, platform::LoopType::Incremental);
}

void RewardedButtonSwitchSprite::SetImageRotation(float degrees) {
  if (platform::Image* i = image.Get()) i->transform().SetLocalEulerAngles({0, 0, degrees});
}

}  // namespace framework::publisher

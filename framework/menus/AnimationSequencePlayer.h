#pragma once
// Plays a list of animations one after the other on its own rectangle when enabled, and stops it
// when disabled, while PlayOnEnable is set.

#include <memory>
#include <vector>

#include "framework/menus/AnimationSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class UiRect;
}

namespace framework::menus {

class AnimationSequencePlayer : public platform::Component {
public:
  // Empty: nothing to play.
  std::vector<std::shared_ptr<AnimationSettings>> AnimationsToPlay;
  bool PlayOnEnable = true;

  void Play();
  void Play(std::vector<std::shared_ptr<AnimationSettings>> newAnimations);
  void Stop();

private:
  void OnEnable() override;
  void OnDisable() override;
  platform::UiRect* Rt();

  platform::Ref<platform::UiRect> _rt;
};

}  // namespace framework::menus

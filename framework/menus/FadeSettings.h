#pragma once
// An animation that only fades the rectangle's AlphaGroup (fading is on by default).

#include "framework/menus/AnimationSettings.h"

namespace framework::menus {

class FadeSettings : public AnimationSettings {
public:
  FadeSettings() { _fade = true; }

  void UpdateCallback(AnimationInstance& instance, float ratio) const override;
  std::shared_ptr<AnimationInstance> CreateInstance(platform::Component& caster, platform::UiRect& rt) override;
};

}  // namespace framework::menus

#pragma once
// A slide and a spin (degrees about the forward axis) together.

#include "framework/menus/SlideSettings.h"

namespace framework::menus {

class SlideSpinSettings : public SlideSettings {
public:
  float _from = 0;
  float _to = 5;

  void UpdateCallback(AnimationInstance& instance, float ratio) const override;
  std::shared_ptr<AnimationInstance> CreateInstance(platform::Component& caster, platform::UiRect& rt) override;

  template <class V>
  void VisitFields(V& v) {
    SlideSettings::VisitFields(v);
    v("_from", _from);
    v("_to", _to);
  }
};

}  // namespace framework::menus

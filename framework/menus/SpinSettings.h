#pragma once
// Turns a rectangle about its forward axis from _from to _to degrees (absolute local rotations).

#include "framework/menus/AnimationSettings.h"

namespace framework::menus {

class SpinSettings : public AnimationSettings {
public:
  float _from = 0;
  float _to = 5;

  void UpdateCallback(AnimationInstance& instance, float ratio) const override;
  std::shared_ptr<AnimationInstance> CreateInstance(platform::Component& caster, platform::UiRect& rt) override;

  static platform::Quat AboutForward(float degrees);

  template <class V>
  void VisitFields(V& v) {
    AnimationSettings::VisitFields(v);
    v("_from", _from);
    v("_to", _to);
  }
};

}  // namespace framework::menus

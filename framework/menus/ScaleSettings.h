#pragma once
// Scales a rectangle from one scale to another: its current local scale when the matching
// _useInitialScale flag is set, else the uniform scale of the given value.

#include "framework/menus/AnimationSettings.h"

namespace framework::menus {

class ScaleSettings : public AnimationSettings {
public:
  bool _useInitialScaleFrom = false;
  float _from = 0;
  bool _useInitialScaleTo = false;
  float _to = 1;

  void UpdateCallback(AnimationInstance& instance, float ratio) const override;
  std::shared_ptr<AnimationInstance> CreateInstance(platform::Component& caster, platform::UiRect& rt) override;

  template <class V>
  void VisitFields(V& v) {
    AnimationSettings::VisitFields(v);
    v("_useInitialScaleFrom", _useInitialScaleFrom);
    v("_from", _from);
    v("_useInitialScaleTo", _useInitialScaleTo);
    v("_to", _to);
  }
};

}  // namespace framework::menus

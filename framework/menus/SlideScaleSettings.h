/*
 * Adds the two ends of a scale to the slide's own settings, so one settings object drives both.
 */
#pragma once
// A slide and a scale together.

#include "framework/menus/SlideSettings.h"

namespace framework::menus {

class SlideScaleSettings : public SlideSettings {
public:
  // When set, the rectangle's scale at creation is used and _from is ignored.
  bool _useInitialScaleFrom = false;
  float _from = 0;
  bool _useInitialScaleTo = false;
  float _to = 1;

  void UpdateCallback(AnimationInstance& instance, float ratio) const override;
  std::shared_ptr<AnimationInstance> CreateInstance(platform::Component& caster, platform::UiRect& rt) override;

  // Not virtual, being a template: call it on the concrete type, or these four fields are left
  // out.
  template <class V>
  void VisitFields(V& v) {
    SlideSettings::VisitFields(v);
    v("_useInitialScaleFrom", _useInitialScaleFrom);
    v("_from", _from);
    v("_useInitialScaleTo", _useInitialScaleTo);
    v("_to", _to);
  }
};

}  // namespace framework::menus

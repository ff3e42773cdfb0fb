/*
 * Extends the slide and spin with two end scales; the defaults grow the rectangle from nothing to
 * full size.
 */
#pragma once
// A slide, a spin and a scale together.

#include "framework/menus/SlideSpinSettings.h"

namespace framework::menus {

class SlideSpinScaleSettings : public SlideSpinSettings {
public:
  bool _useInitialScaleFrom = false;
  // Named apart from the inherited _from, which holds the start angle; used only while
  // _useInitialScaleFrom is false.
  float _fromScale = 0;
  bool _useInitialScaleTo = false;
  float _toScale = 1;

  void UpdateCallback(AnimationInstance& instance, float ratio) const override;
  std::shared_ptr<AnimationInstance> CreateInstance(platform::Component& caster, platform::UiRect& rt) override;

  template <class V>
  void VisitFields(V& v) {
    SlideSpinSettings::VisitFields(v);
    v("_useInitialScaleFrom", _useInitialScaleFrom);
    v("_fromScale", _fromScale);
    v("_useInitialScaleTo", _useInitialScaleTo);
    v("_toScale", _toScale);
  }
};

}  // namespace framework::menus

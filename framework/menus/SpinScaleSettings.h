/*
 * Adds two end scales to the spin, each either fixed or read from the rectangle when the instance
 * is made.
 */
#pragma once
// A spin and a scale together.

#include "framework/menus/SpinSettings.h"

namespace framework::menus {

class SpinScaleSettings : public SpinSettings {
public:
  bool _useInitialScaleFrom = false;
  float _fromScale = 0;
  bool _useInitialScaleTo = false;
  float _toScale = 1;

  void UpdateCallback(AnimationInstance& instance, float ratio) const override;
  std::shared_ptr<AnimationInstance> CreateInstance(platform::Component& caster, platform::UiRect& rt) override;

  // The spin's fields go first. A field added to this class must be listed here too, or visitors
  // do not see it.
  template <class V>
  void VisitFields(V& v) {
    SpinSettings::VisitFields(v);
    v("_useInitialScaleFrom", _useInitialScaleFrom);
    v("_fromScale", _fromScale);
    v("_useInitialScaleTo", _useInitialScaleTo);
    v("_toScale", _toScale);
  }
};

}  // namespace framework::menus

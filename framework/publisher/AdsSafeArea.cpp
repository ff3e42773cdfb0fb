/*
 * Holds the last reported banner height in a static and passes each report on. The height is
 * stored first, so a listener that calls Height() while being notified reads the new value.
 */
#include "framework/publisher/AdsSafeArea.h"

#include "framework/menus/SafeArea.h"
#include "platform/core/StaticResets.h"

namespace framework::publisher {
namespace {

struct AreaState {
  float height = 0;
  platform::Signal<float> changed;
};

AreaState& State() {
  static AreaState state;
  return state;
}

// A reset drops the listeners as well as the height.
const bool s_reset = platform::StaticResets::Register([] {
  State().height = 0;
  State().changed.Clear();
});

}  // namespace

void AdsSafeArea::AdsHeightChanged(float height) {
  State().height = height;
  menus::SafeArea::AdsHeightChanged(height);
  State().changed.Raise(height);
}

float AdsSafeArea::Height() { return State().height; }
platform::Signal<float>& AdsSafeArea::onAdsHeightChanged() { return State().changed; }

}  // namespace framework::publisher

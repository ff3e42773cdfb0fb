#pragma once
// The band at the bottom of the screen that the banner takes, in pixels, as the advertising
// bridge reports it. Layouts that keep the game's UI clear of the banner read Height() and
// follow onAdsHeightChanged.

#include "platform/core/Signal.h"

namespace framework::publisher {

class AdsSafeArea {
public:
  static void AdsHeightChanged(float height);
  static float Height();
  // Raised with every reported height.
  static platform::Signal<float>& onAdsHeightChanged();
};

}  // namespace framework::publisher

#pragma once
// The band at the bottom of the screen that the banner takes, in pixels, as the advertising
// bridge reports it. Every report goes on to the menu system's safe areas (SafeArea), which keep
// the screens clear of the band; other layouts read Height() and follow onAdsHeightChanged.

#include "platform/base/Signal.h"

namespace framework::publisher {

class AdsSafeArea {
public:
  static void AdsHeightChanged(float height);
  static float Height();
  // Raised with every reported height.
  static platform::Signal<float>& onAdsHeightChanged();
};

}  // namespace framework::publisher

#pragma once
// Fits its rectangle to the device's safe area minus the advertising banner at the bottom
// (adsHeight, in screen pixels, set by the advertising bridge through AdsHeightChanged). Meant for
// a rectangle stretched over its parent (anchors at the parent's corners): its lower-left offset
// becomes the area's corner and its size delta the area's size minus the parent's, in the
// parent's units.
//
// An update is requested when it is enabled, when the banner height changes and when the screen,
// its safe area or the parent's size changes; it runs at most once per frame, after all frame
// updates, and raises OnSafeAreaChanged.

#include <vector>

#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiStamp.h"

namespace platform {
class UiRect;
}

namespace framework::menus {

class SafeArea : public platform::Component {
public:
  bool usingAdsHeight = true;

  static void AdsHeightChanged(float adsHeight);
  static float AdsHeight();
  static platform::Signal<>& OnSafeAreaChanged();
  // The enabled safe areas.
  static const std::vector<platform::Ref<SafeArea>>& SafeAreas();

  // Requests an update at the end of this frame.
  void RequestUpdate() { _updateRectThisFrame = true; }
  // Fits the rectangle now.
  void UpdateRect();

private:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnLateUpdate() override;
  // The parent's rectangle once both rectangles are found, else null.
  platform::UiRect* Resolve();

  bool _destroyed = false;
  bool _updateRectThisFrame = false;
  platform::Ref<platform::UiRect> _uiRect;
  platform::Ref<platform::UiRect> _uiRectParent;
  // What the last update saw, to notice changes.
  platform::Rect _appliedArea;
  platform::Vec2 _appliedScreen{0, 0};
  uint64_t _appliedDevice = ~uint64_t{0};  // Input::DeviceChanges() then
  platform::Vec2 _appliedParent{0, 0};
  // When the parent's size was last compared with the applied one.
  platform::UiStamp _seen;
};

}  // namespace framework::menus

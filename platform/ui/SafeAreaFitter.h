#pragma once
// Fits its rectangle's anchors to the device's safe area (Input::SafeArea(), as fractions of the
// screen), with zero offsets, when enabled and after every frame in which the safe area or the
// screen size changed. Meant for a child of a full-screen canvas.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {

class SafeAreaFitter : public Component {
public:
  // Fits now.
  void Apply();

private:
  void OnEnable() override;
  void OnLateUpdate() override;

  Rect _appliedArea;
  Vec2 _appliedScreen{0, 0};
  uint64_t _appliedDevice = ~uint64_t{0};  // Input::DeviceChanges() when last compared
};

}  // namespace platform

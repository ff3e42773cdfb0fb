#pragma once
// Counts the pointer presses, drags and releases its object's volume receives (the demo's
// draggable box), and logs each press, release and drag that moved.

#include "platform/core/Component.h"

namespace app {

class DemoPointerProbe : public platform::Component {
public:
  int downs = 0;
  int drags = 0;
  int ups = 0;
  platform::Vec2 lastPosition{0, 0};

private:
  void OnPointerDown(const platform::PointerEvent& e) override;
  void OnPointerDrag(const platform::PointerEvent& e) override;
  void OnPointerUp(const platform::PointerEvent& e) override;
};

}  // namespace app

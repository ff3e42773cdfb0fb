#pragma once
// Turns its own object about the world up axis with horizontal pointer drags on its collision
// volume: one degree per screen pixel.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace game::player {

class PlayerRotationSystem : public platform::Component {
public:
  platform::Vec3 lastMousePosition{0, 0, 0};

private:
  void OnPointerDown(const platform::PointerEvent& e) override;
  void OnPointerDrag(const platform::PointerEvent& e) override;
};

}  // namespace game::player

/*
 * Turns drag movement into rotation, measured from the last pointer position.
 */
#include "game/player/PlayerRotationSystem.h"

#include "platform/core/Transform.h"

namespace game::player {

void PlayerRotationSystem::OnPointerDown(const platform::PointerEvent& e) {
  lastMousePosition = {e.position.x, e.position.y, 0};
}

void PlayerRotationSystem::OnPointerDrag(const platform::PointerEvent& e) {
  transform().Rotate(platform::math::Up, e.position.x - lastMousePosition.x, platform::Space::World);
  // Moved along at each step: pixels 100, 110, 115 turn 10, then 5 degrees.
  lastMousePosition = {e.position.x, e.position.y, 0};
}

}  // namespace game::player

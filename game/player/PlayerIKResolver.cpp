/*
 * Turns an aim position into a world x for the aim target and sets the constraint's fixed offset.
 */
#include "game/player/PlayerIKResolver.h"

#include <algorithm>

namespace game::player {

void PlayerIKResolver::StartIKAnimation(float t) {
  platform::SceneObject* target = _aimTarget.Get();
  if (!target) return;
  const float clamped = std::clamp(t, 0.0f, 1.0f);
  platform::Vec3 position = target->transform().Position();
  // With bounds -5 and 10, a position of 0.5 gives x = 2.5.
  position.x = _xMinBound + (_xMaxBound - _xMinBound) * clamped;
  target->transform().SetPosition(position);
}

void PlayerIKResolver::SetOffset() {
  if (platform::AimConstraint* constraint = _multiAimConstraint.Get()) constraint->offset = {0, 30, 0};
}

}  // namespace game::player

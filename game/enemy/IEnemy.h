#pragma once

#include "game/core/IService.h"
#include "platform/core/MathTypes.h"

namespace game::enemy {

// What a bullet hurts: `pos` is the world point that was hit.
class IEnemy : public game::core::IService {
public:
  virtual void ReceiveDamage(float damage, platform::Vec3 pos) = 0;
};

}  // namespace game::enemy

#pragma once
// Declared for services that make enemies; EnemyFactory does not take this form.

#include "game/core/IService.h"
#include "platform/core/MathTypes.h"

namespace game::enemy {

class IEnemyFactory : public game::core::IService {
public:
  virtual void Load() = 0;
  virtual void Create(platform::Vec3 pos) = 0;
};

}  // namespace game::enemy

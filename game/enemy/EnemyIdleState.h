#pragma once
// Standing still after a lost level: the body stops and turns kinematic, the idle animation plays.

#include "game/enemy/EnemySystem.h"

namespace game::enemy {

class EnemyIdleState : public EnemySystem::State {
public:
  explicit EnemyIdleState(EnemySystem& system) : StateBase(system) {}

  void OnEnter() override;
};

}  // namespace game::enemy

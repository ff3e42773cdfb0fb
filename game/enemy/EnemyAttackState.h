#pragma once
// Attacking: the body is frozen, the zombie keeps facing the gunner, and `AttackEnum` fires the
// attack animation once every `timeBetweeenAttack` seconds, the first one full period after
// arriving. The blow itself lands at the clip's hit moment (EnemyAnimationCallbackSystem).
// Leaving the state stops every routine of the zombie's EnemySystem.

#include "game/enemy/EnemySystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace game::enemy {

class EnemyAttackState : public EnemySystem::State {
public:
  explicit EnemyAttackState(EnemySystem& system) : StateBase(system) {}

  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;

private:
  platform::RoutineFrame _attackFrame;
};

}  // namespace game::enemy

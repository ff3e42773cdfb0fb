/*
 * Brings a zombie to rest on entry: zeroes its velocity, makes the body kinematic and starts the
 * idle animation, skipping whatever is missing.
 */
#include "game/enemy/EnemyIdleState.h"

#include "game/enemy/EnemyAnimationSystem.h"
#include "platform/physics/Body.h"

namespace game::enemy {

void EnemyIdleState::OnEnter() {
  StateBase::OnEnter();
  if (platform::Body* body = _system.rigidBody()) {
    body->velocity = platform::Vec3(0);
    body->isKinematic = true;
  }
  if (EnemyAnimationSystem* animation = _system.enemyAnimationSystem()) animation->Idle();
}

}  // namespace game::enemy

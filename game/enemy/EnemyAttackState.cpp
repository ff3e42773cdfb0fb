/*
 * Holds the zombie in place while it attacks: entering freezes the body and starts a repeating
 * routine, each update turns the zombie to the player, and leaving stops the routine.
 */
#include "game/enemy/EnemyAttackState.h"

#include "game/enemy/EnemyAnimationSystem.h"
#include "game/player/PlayerFactory.h"
#include "platform/physics/Body.h"

namespace game::enemy {

namespace {

// Owned by the zombie's EnemySystem, so it never outlives it; built in the state's room.
platform::Routine AttackEnum(platform::RoutineFrame&, EnemySystem& system) {
  for (;;) {
    // The wait comes first, so the first attack starts one full interval after entry. The interval
    // is read again on each round.
    co_await platform::WaitSeconds{system.timeBetweeenAttack()};
    if (EnemyAnimationSystem* animation = system.enemyAnimationSystem()) animation->Attack();
  }
}

}  // namespace

void EnemyAttackState::OnEnter() {
  StateBase::OnEnter();
  if (platform::Body* body = _system.rigidBody()) {
    body->constraints = platform::BodyConstraints::FreezeAll;
    body->velocity = platform::Vec3(0);
  }
  _system.StartRoutine(AttackEnum(_attackFrame, _system));
}

void EnemyAttackState::OnExit() {
  StateBase::OnExit();
  // Stops every routine started on the zombie's system, not just the attack loop.
  _system.StopAllRoutines();
}

void EnemyAttackState::OnUpdate() {
  StateBase::OnUpdate();
  auto* factory = player::PlayerFactory::Instance();
  if (!factory) return;
  if (const platform::SceneObject* player = factory->objReference.Get())
    _system.transform().LookAt(player->transform().Position());
}

}  // namespace game::enemy

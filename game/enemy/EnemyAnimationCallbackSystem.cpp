/*
 * Turns a named animation event into an attack on the player, reading the damage at that moment.
 */
#include "game/enemy/EnemyAnimationCallbackSystem.h"

#include "game/core/PlayerEvents.h"
#include "game/enemy/EnemySystem.h"

namespace game::enemy {

void EnemyAnimationCallbackSystem::SetEnemySystem(EnemySystem* system) { _enemySystem.Reset(system); }

void EnemyAnimationCallbackSystem::InvokeAttackEvent() {
  if (EnemySystem* system = _enemySystem.Get()) core::PlayerEvents::onAttackPlayer.Raise(system->damage());
}

bool EnemyAnimationCallbackSystem::OnAnimationEvent(std::string_view method, const platform::AnimationEventArgs&) {
  // The name must match exactly. A recognised event returns true even when no zombie is set and no
  // attack is raised.
  if (method != "InvokeAttackEvent") return false;
  InvokeAttackEvent();
  return true;
}

}  // namespace game::enemy

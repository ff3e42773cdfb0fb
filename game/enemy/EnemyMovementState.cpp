/*
 * Drives a walking zombie: the frame update turns it toward a near gunner, while the physics step
 * tests for attack range and then sets the body's velocity along its facing. Both compare squared
 * distances first and take the root only near or inside the radius. OnEnter must run before them,
 * since it fetches the gunner and resets the flags.
 */
#include "game/enemy/EnemyMovementState.h"

#include <glm/geometric.hpp>

#include "game/player/PlayerFactory.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"

namespace game::enemy {

void EnemyMovementState::OnEnter() {
  StateBase::OnEnter();
  _playerTarget = nullptr;
  if (auto* factory = player::PlayerFactory::Instance()) _playerTarget = factory->objReference;
  _canMove = true;
  _stateIsChanged = false;
}

// Most zombies are far from the gunner: a frame costs them the square of the distance.
void EnemyMovementState::OnUpdate() {
  platform::Vec3 toPlayer;
  if (!ToPlayer(toPlayer) || glm::dot(toPlayer, toPlayer) > kFocusSquareBound) return;
  TurnToPlayer(toPlayer);
}

platform::Vec3 EnemyMovementState::Between(const platform::Transform& from, const platform::Transform& to) {
  return to.Position() - from.Position();
}

void EnemyMovementState::TurnToPlayer(platform::Vec3 toPlayer) {
  if (glm::length(toPlayer) > kRadiusToFocusOnPlayer) return;
  // A zero vector has no direction; normalizing it would put NaN into the rotation.
  if (glm::dot(toPlayer, toPlayer) <= 0) return;
  platform::Transform& self = _system.transform();
  const platform::Quat look = platform::math::LookRotation(glm::normalize(toPlayer), platform::math::Up);
  // The frame time is the blend factor, so a 0.02 s frame covers about 2% of the remaining turn.
  self.SetRotation(platform::math::Nlerp(self.Rotation(), look, platform::Time::DeltaTime()));
}

void EnemyMovementState::OnFixedUpdate() {
  platform::Vec3 toPlayer;
  if (!_stateIsChanged && ToPlayer(toPlayer) && !(glm::dot(toPlayer, toPlayer) > kAttackSquareBound))
    AttackIfCloser(toPlayer);
  if (!_canMove) return;
  if (platform::Body* body = _system.rigidBody()) body->velocity = _forward.Of(_system.transform()) * _system.movementSpeed();
}

void EnemyMovementState::AttackIfCloser(platform::Vec3 toPlayer) {
  if (!(glm::length(toPlayer) < kRadiusToAttackPlayer)) return;
  // The physics step goes on after this returns; the cleared flag keeps it from writing a walking
  // velocity once the attack has begun.
  _canMove = false;
  _system.ChangeState(_system.attackState());
  _stateIsChanged = true;
}

}  // namespace game::enemy

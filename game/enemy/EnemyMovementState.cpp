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

bool EnemyMovementState::CloserThan(float radius) const {
  const platform::SceneObject* player = _playerTarget.Get();
  if (!player) return false;
  // The distance as glm::distance measures it; well past the radius its square tells without
  // the root (the margin is far above any rounding of the square).
  const platform::Vec3 d = player->transform().Position() - _system.transform().Position();
  return !(glm::dot(d, d) > radius * radius * kSquareMargin) && glm::length(d) < radius;
}

void EnemyMovementState::OnUpdate() {
  StateBase::OnUpdate();
  const platform::SceneObject* player = _playerTarget.Get();
  if (!player) return;
  platform::Transform& self = _system.transform();
  const platform::Vec3 toPlayer = player->transform().Position() - self.Position();
  // The distance to the gunner; well past the radius its square tells without the root.
  const float r = _radiusToFocusOnPlayer;
  if (glm::dot(toPlayer, toPlayer) > r * r * kSquareMargin || glm::length(toPlayer) > r) return;
  if (glm::dot(toPlayer, toPlayer) <= 0) return;
  const platform::Quat look = platform::math::LookRotation(glm::normalize(toPlayer), platform::math::Up);
  self.SetRotation(platform::math::Nlerp(self.Rotation(), look, platform::Time::DeltaTime()));
}

void EnemyMovementState::OnFixedUpdate() {
  StateBase::OnFixedUpdate();
  if (CloserThan(_radiusToAttackPlayer) && !_stateIsChanged) {
    _canMove = false;
    _system.ChangeState(_system.attackState());
    _stateIsChanged = true;
  }
  if (!_canMove) return;
  if (platform::Body* body = _system.rigidBody()) body->velocity = _forward.Of(_system.transform()) * _system.movementSpeed();
}

}  // namespace game::enemy

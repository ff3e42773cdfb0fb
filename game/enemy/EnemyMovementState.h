#pragma once
// Walking: straight along the facing the zombie was spawned with; within 5 units of the gunner it
// turns toward him a little every frame, and the first physics step that finds him closer than
// 1.5 switches to the attack state (once per zombie).

#include "game/core/ForwardCache.h"
#include "game/enemy/EnemySystem.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace game::enemy {

class EnemyMovementState : public EnemySystem::State {
public:
  explicit EnemyMovementState(EnemySystem& system) : StateBase(system) {}

  // Takes the gunner to walk to and walks again.
  void OnEnter() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;

private:
  // Whether the gunner is nearer than `radius` (false when there is none).
  bool CloserThan(float radius) const;
  static constexpr float kSquareMargin = 1.001f;

  platform::Ref<platform::SceneObject> _playerTarget;
  bool _canMove = true;
  bool _stateIsChanged = false;
  float _radiusToFocusOnPlayer = 5;
  float _radiusToAttackPlayer = 1.5f;
  core::ForwardCache _forward;  // of the zombie, which walks along it
};

}  // namespace game::enemy

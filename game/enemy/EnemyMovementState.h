#pragma once
// Walking: straight along the facing the zombie was spawned with; within 5 units of the gunner it
// turns toward him a little every frame, and the first physics step that finds him closer than
// 1.5 switches to the attack state (once per zombie).

#include "game/core/ForwardCache.h"
#include "game/enemy/EnemySystem.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace game::enemy {

class EnemyMovementState final : public EnemySystem::State {
public:
  explicit EnemyMovementState(EnemySystem& system) : StateBase(system) {}

  // Takes the gunner to walk to and walks again.
  void OnEnter() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;

private:
  static constexpr float kRadiusToFocusOnPlayer = 5;
  static constexpr float kRadiusToAttackPlayer = 1.5f;
  // Distances are measured as glm::distance measures them; well past a radius the square tells
  // without the root (the margin is far above any rounding of the square).
  static constexpr float kSquareMargin = 1.001f;
  static constexpr float kFocusSquareBound = kRadiusToFocusOnPlayer * kRadiusToFocusOnPlayer * kSquareMargin;
  static constexpr float kAttackSquareBound = kRadiusToAttackPlayer * kRadiusToAttackPlayer * kSquareMargin;

  // From the zombie to the gunner; false when there is no gunner.
  bool ToPlayer(platform::Vec3& toPlayer) const {
    const platform::SceneObject* player = _playerTarget.Get();
    if (!player) return false;
    const platform::Transform& to = player->transform();
    const platform::Transform& from = _system.transform();
    // Roots' positions are their local ones; under a parent the world positions are worked out.
    if (to.IsRoot() && from.IsRoot()) toPlayer = to.LocalPosition() - from.LocalPosition();
    else toPlayer = Between(from, to);
    return true;
  }
  [[gnu::noinline]] static platform::Vec3 Between(const platform::Transform& from, const platform::Transform& to);
  // The turn toward a gunner within the focus radius's square bound (the rest of the test is here).
  void TurnToPlayer(platform::Vec3 toPlayer);
  // The switch to attacking, once the square bound found the gunner near.
  void AttackIfCloser(platform::Vec3 toPlayer);

  platform::Ref<platform::SceneObject> _playerTarget;
  bool _canMove = true;
  bool _stateIsChanged = false;
  core::ForwardCache _forward;  // of the zombie, which walks along it
};

}  // namespace game::enemy

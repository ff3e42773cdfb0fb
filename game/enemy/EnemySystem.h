#pragma once
// The state machine of one zombie: walk, attack, idle, die (see the Enemy*State types).
//
// The factory calls Initialize once, right after placing the zombie. From then on every frame and
// every physics step go to the current state. The zombie owns one object of each state, made with
// it, so changing state allocates nothing; a state may change the state from inside its own hooks.

#include <memory>
#include <vector>

#include "game/enemy/StateBase.h"
#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Body;
class Collider;
class MeshRenderer;
}  // namespace platform

namespace game::enemy {

class EnemyAnimationSystem;
class EnemyMovementState;
class EnemyAttackState;
class EnemyIdleState;
class EnemyDieState;

class EnemySystem : public platform::Component {
public:
  using State = StateBase<EnemySystem>;

  EnemySystem();
  ~EnemySystem() override;

  // Designer-set.
  void SetMovementSpeed(float unitsPerSecond) { _movementSpeed = unitsPerSecond; }
  void SetDamage(float damage) { _damage = damage; }
  void SetTimeBetweenAttack(float seconds) { _timeBetweenAttack = seconds; }
  void SetEnemyAnimationSystem(EnemyAnimationSystem* animation);
  void SetSkinnedMesh(platform::MeshRenderer* mesh);

  EnemyAnimationSystem* enemyAnimationSystem() const { return _enemyAnimationSystem.Get(); }
  float movementSpeed() const { return _movementSpeed; }
  platform::Body* rigidBody() const { return _rigidbody.Get(); }
  platform::Collider* collider() const { return _collider.Get(); }
  platform::MeshRenderer* skinnedMesh() const { return _skinnedMesh.Get(); }
  float damage() const { return _damage; }
  float timeBetweeenAttack() const { return _timeBetweenAttack; }

  // The state in force; null before Initialize.
  State* CurrentState() const { return _currentState; }
  // This zombie's states.
  State& attackState();
  State& idleState();
  State& dieState();

  // Takes the body and volume of this object, starts walking and follows level defeats.
  void Initialize();
  // OnExit of the current state, then the new state's OnEnter (entering a state again included).
  void ChangeState(State& newState);

private:
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnDestroy() override;
  void OnLevelDefeat();

  float _movementSpeed = 0;
  platform::Ref<EnemyAnimationSystem> _enemyAnimationSystem;
  float _damage = 1;
  float _timeBetweenAttack = 1;
  platform::Ref<platform::MeshRenderer> _skinnedMesh;
  platform::Ref<platform::Body> _rigidbody;
  platform::Ref<platform::Collider> _collider;
  std::unique_ptr<EnemyMovementState> _movementState;
  std::unique_ptr<EnemyAttackState> _attackState;
  std::unique_ptr<EnemyIdleState> _idleState;
  std::unique_ptr<EnemyDieState> _dieState;
  State* _currentState = nullptr;
  bool _subscribed = false;
  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
};

}  // namespace game::enemy

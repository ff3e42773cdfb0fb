/*
 * Runs one zombie's behaviour by passing each frame and physics step to the state in force.
 * Initialize fetches the body and collider that the states reach through this object, then enters
 * walking; later moves between the owned states go through ChangeState. A level defeat, heard
 * through its event channel, switches to idle from whichever state is in force.
 */
#include "game/enemy/EnemySystem.h"

#include "game/core/LevelEvents.h"
#include "game/enemy/EnemyAnimationSystem.h"
#include "game/enemy/EnemyAttackState.h"
#include "game/enemy/EnemyDieState.h"
#include "game/enemy/EnemyIdleState.h"
#include "game/enemy/EnemyMovementState.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace game::enemy {

EnemySystem::EnemySystem()
    : _movementState(std::make_unique<EnemyMovementState>(*this)),
      _attackState(std::make_unique<EnemyAttackState>(*this)),
      _idleState(std::make_unique<EnemyIdleState>(*this)),
      _dieState(std::make_unique<EnemyDieState>(*this)) {}

// Defined here because unique_ptr needs the complete state types to delete them, and the header
// only forward-declares them.
EnemySystem::~EnemySystem() = default;

EnemySystem::State& EnemySystem::attackState() { return *_attackState; }
EnemySystem::State& EnemySystem::idleState() { return *_idleState; }
EnemySystem::State& EnemySystem::dieState() { return *_dieState; }

void EnemySystem::SetEnemyAnimationSystem(EnemyAnimationSystem* animation) { _enemyAnimationSystem.Reset(animation); }
void EnemySystem::SetSkinnedMesh(platform::MeshRenderer* mesh) { _skinnedMesh.Reset(mesh); }

void EnemySystem::Initialize() {
  _rigidbody.Reset(GetComponent<platform::Body>());
  _collider.Reset(GetComponent<platform::Collider>());
  // Walking starts afresh; the state it replaces is not exited.
  _currentState = _movementState.get();
  _currentState->OnEnter();
  // The flag keeps a repeated Initialize from subscribing twice; OnDestroy clears it together with
  // the connections.
  if (!_subscribed) _connections.emplace_back(core::LevelEvents::onLevelDefeat.Subscribe(this, &EnemySystem::OnLevelDefeat));
  _subscribed = true;
}

void EnemySystem::ChangeState(State& newState) {
  if (_currentState) _currentState->OnExit();
  // The pointer moves before OnEnter, so a state that switches again while being entered leaves
  // the later state in force.
  _currentState = &newState;
  _currentState->OnEnter();
}

// Most zombies walk: the walking state (a final type) is called without the virtual lookup.
void EnemySystem::OnUpdate() {
  if (_currentState == _movementState.get()) _movementState->OnUpdate();
  else if (_currentState) _currentState->OnUpdate();
}

void EnemySystem::OnFixedUpdate() {
  if (_currentState == _movementState.get()) _movementState->OnFixedUpdate();
  else if (_currentState) _currentState->OnFixedUpdate();
}

void EnemySystem::OnLevelDefeat() { ChangeState(*_idleState); }

void EnemySystem::OnDestroy() {
  _connections.clear();
  _subscribed = false;
}

}  // namespace game::enemy

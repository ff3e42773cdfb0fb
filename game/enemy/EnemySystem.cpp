#include "game/enemy/EnemySystem.h"

#include "game/core/LevelEvents.h"
#include "game/enemy/EnemyAnimationSystem.h"
#include "game/enemy/EnemyIdleState.h"
#include "game/enemy/EnemyMovementState.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace game::enemy {

EnemySystem::~EnemySystem() = default;

void EnemySystem::SetEnemyAnimationSystem(EnemyAnimationSystem* animation) { _enemyAnimationSystem.Reset(animation); }
void EnemySystem::SetSkinnedMesh(platform::MeshRenderer* mesh) { _skinnedMesh.Reset(mesh); }

void EnemySystem::Initialize() {
  _rigidbody.Reset(GetComponent<platform::Body>());
  _collider.Reset(GetComponent<platform::Collider>());
  if (_currentState) _replacedStates.push_back(std::move(_currentState));
  _currentState = std::make_unique<EnemyMovementState>(*this);
  _currentState->OnEnter();
  if (!_subscribed) core::LevelEvents::onLevelDefeat.Subscribe(this, &EnemySystem::OnLevelDefeat);
  _subscribed = true;
}

void EnemySystem::ChangeState(std::unique_ptr<State> newState) {
  if (!newState) return;
  if (_currentState) {
    _currentState->OnExit();
    _replacedStates.push_back(std::move(_currentState));
  }
  _currentState = std::move(newState);
  _currentState->OnEnter();
}

void EnemySystem::OnUpdate() {
  _replacedStates.clear();
  if (_currentState) _currentState->OnUpdate();
}

void EnemySystem::OnFixedUpdate() {
  _replacedStates.clear();
  if (_currentState) _currentState->OnFixedUpdate();
}

void EnemySystem::OnLevelDefeat() { ChangeState(std::make_unique<EnemyIdleState>(*this)); }

void EnemySystem::OnDestroy() {
  if (_subscribed) core::LevelEvents::onLevelDefeat.Unsubscribe(this, &EnemySystem::OnLevelDefeat);
  _subscribed = false;
}

}  // namespace game::enemy

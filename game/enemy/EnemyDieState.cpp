/*
 * Stops a dying zombie's body and collider at once, then after a delay fades its material and
 * deactivates the object. The delayed steps hold checked references to the zombie's objects and
 * nothing of the state.
 */
#include "game/enemy/EnemyDieState.h"

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/MaterialTweens.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Invoke.h"
#include "platform/tween/Tweens.h"

namespace game::enemy {

namespace {

void Dissolve(EnemySystem& system) {
  platform::Ref<platform::SceneObject> zombie(&system.sceneObject());
  auto deactivate = [zombie] {
    if (platform::SceneObject* object = zombie.Get()) object->SetActive(false);
  };
  if (platform::MeshRenderer* mesh = system.skinnedMesh()) {
    platform::tween::MaterialFloat(*mesh, EnemyDieState::CutOff, 2, -2, EnemyDieState::DissolveDuration)
        .OnComplete(deactivate);
  } else {
    // Without a mesh the tween changes nothing and serves as a timer, so the zombie still goes
    // after the same second.
    platform::Virtual::Float(2, -2, EnemyDieState::DissolveDuration, [](float) {})
        .SetTarget(&system)
        .OnComplete(deactivate);
  }
}

}  // namespace

void EnemyDieState::OnEnter() {
  StateBase::OnEnter();
  if (platform::Body* body = _system.rigidBody()) {
    body->velocity = platform::Vec3(0);
    body->isKinematic = true;
  }
  if (platform::Collider* collider = _system.collider()) collider->SetEnabled(false);
  // Capturing the system instead of this lets the callback run after the state has been replaced.
  platform::Ref<EnemySystem> system(&_system);
  platform::Invoke(_system, DissolveDelay, [system] {
    if (EnemySystem* s = system.Get()) Dissolve(*s);
  });
}

}  // namespace game::enemy

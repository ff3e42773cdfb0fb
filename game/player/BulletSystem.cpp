/*
 * Runs one bullet's flight from Initialize to deactivation. Initialize turns the bullet, picks its
 * model, starts the lifetime timer and subscribes to the trigger observer; OnUpdate then moves it
 * each frame. A hit and the timer both end in SetActive(false), and OnDisable clears the movement
 * flag and the subscription, so the object can be fired again.
 */
#include "game/player/BulletSystem.h"

#include "game/core/PlayerStats.h"
#include "game/enemy/IEnemy.h"
#include "game/presentation/TriggerObserver.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Invoke.h"

namespace game::player {

void BulletSystem::SetTriggerObserver(presentation::TriggerObserver* observer) { _triggerObserver.Reset(observer); }

void BulletSystem::Initialize(float damage, const platform::Vec3& direction) {
  _canMove = true;
  _damage = damage;
  // A direction shorter than about 1e-6 cannot be normalised reliably, so the bullet keeps its
  // present rotation.
  if (glm::dot(direction, direction) > 1e-12f) transform().SetRotation(platform::math::LookRotation(glm::normalize(direction)));

  if (const core::PlayerStats* stats = core::PlayerStats::Instance()) {
    // Level 1 gives index 0. A level outside the list leaves the models as they are, since the
    // range is checked before anything is hidden.
    const int64_t look = static_cast<int64_t>(stats->ammoCurrentLevel()) - 1;
    if (look >= 0 && look < static_cast<int64_t>(_bulletsView.size())) {
      for (auto& view : _bulletsView)
        if (platform::SceneObject* model = view.Get()) model->SetActive(false);
      if (platform::SceneObject* model = _bulletsView[static_cast<size_t>(look)].Get()) model->SetActive(true);
    }
  }

  // The timer holds a Ref rather than a pointer, so it can check that the bullet still exists when
  // it fires.
  const platform::Ref<platform::SceneObject> self(&sceneObject());
  platform::Invoke(
      sceneObject(), _deactivateTime,
      [self] {
        if (platform::SceneObject* bullet = self.Get()) bullet->SetActive(false);
      },
      {.handle = false});

  // A slot fired again while still in flight keeps one hit handler, so one hit damages once.
  Unsubscribe();
  if (presentation::TriggerObserver* observer = _triggerObserver.Get())
    _hitSubscription = observer->onTriggerEnter.Subscribe([this](platform::Collider& other) { InteractWithEnemy(other); });
}

void BulletSystem::OnUpdate() {
  if (!_canMove) return;
  platform::Transform& t = transform();
  // Scaled by the frame time, so speed is in units per second: 2 at a frame of 0.02 s moves 0.04.
  const platform::Vec3 step = _forward.Of(t) * (platform::Time::DeltaTime() * _speed);
  // A root's position is its local one: the same write without the look for a parent.
  if (t.IsRoot()) t.SetLocalPosition(t.LocalPosition() + step);
  else MoveUnderParent(t, step);
}

void BulletSystem::MoveUnderParent(platform::Transform& t, const platform::Vec3& step) {
  t.SetPosition(t.Position() + step);
}

void BulletSystem::OnDisable() {
  Unsubscribe();
  _canMove = false;
}

void BulletSystem::Unsubscribe() {
  _hitSubscription.Reset();
}

void BulletSystem::InteractWithEnemy(platform::Collider& other) {
  enemy::IEnemy* target = other.sceneObject().GetComponent<enemy::IEnemy>();
  if (!target) return;
  target->ReceiveDamage(_damage, other.ClosestPoint(transform().Position()));
  sceneObject().SetActive(false);
}

}  // namespace game::player

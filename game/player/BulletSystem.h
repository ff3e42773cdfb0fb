#pragma once
// One pooled bullet. Initialize starts a flight: the bullet faces along the given direction,
// shows the model of the current ammunition level and flies straight at `_speed` until it enters
// the volume of an enemy (which it damages once, at the point of that volume nearest to it) or
// `_deactivateTime` has passed; either ends the flight by deactivating the bullet. Anything that
// is not an enemy is flown through. Bullets are reused, never destroyed here.
//
// The lifetime timer of a flight is not cancelled by an earlier hit: when a slot is fired again
// before its previous timer ran out, that timer ends the new flight.

#include <vector>

#include "game/core/ForwardCache.h"
#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Collider;
}

namespace game::presentation {
class TriggerObserver;
}

namespace game::player {

class BulletSystem : public platform::Component {
public:
  void SetSpeed(float unitsPerSecond) { _speed = unitsPerSecond; }
  void SetDeactivateTime(float seconds) { _deactivateTime = seconds; }
  void SetTriggerObserver(presentation::TriggerObserver* observer);
  // Entry k is the look of ammunition level k + 1.
  void SetBulletsView(std::vector<platform::Ref<platform::SceneObject>> views) { _bulletsView = std::move(views); }

  float speed() const { return _speed; }
  float deactivateTime() const { return _deactivateTime; }
  float damage() const { return _damage; }
  bool canMove() const { return _canMove; }

  // `direction` need not be of unit length.
  void Initialize(float damage, const platform::Vec3& direction);

private:
  void OnUpdate() override;
  void OnDisable() override;

  // Apart from OnUpdate, which then makes no call for a root bullet.
  [[gnu::noinline]] static void MoveUnderParent(platform::Transform& t, const platform::Vec3& step);
  void InteractWithEnemy(platform::Collider& other);
  void Unsubscribe();

  float _speed = 2;
  float _deactivateTime = 2;
  platform::Ref<presentation::TriggerObserver> _triggerObserver;
  std::vector<platform::Ref<platform::SceneObject>> _bulletsView;
  bool _canMove = false;
  float _damage = 1;
  platform::ScopedConnection _hitSubscription;
  core::ForwardCache _forward;  // the direction of flight
};

}  // namespace game::player

#pragma once
// The gunner's life. Zombie blows arrive through PlayerEvents.onAttackPlayer; the blow that
// brings the life to 0 or below plays the death, marks the gunner dead and raises
// LevelEvents.onLevelDefeat. A dead gunner ignores further blows.

#include <vector>

#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class ParticleEffect;
}

namespace game::player {

class PlayerAnimationSystem;

class PlayerLifeSystem : public platform::Component {
public:
  // Designer-set: the start life.
  void SetPlayerLife(float life) { _playerLife = life; }
  void SetHitParticles(platform::ParticleEffect* particles);

  float playerLife() const { return _playerLife; }
  bool isDead() const { return _isDead; }

  void ReceiveDamage(float damage);

private:
  void OnCreate() override;
  void OnDestroy() override;

  float _playerLife = 5;
  platform::Ref<platform::ParticleEffect> _hitParticles;
  platform::Ref<PlayerAnimationSystem> _playerAnimationSystem;
  bool _isDead = false;
  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
};

}  // namespace game::player

/*
 * Subtracts each blow from the life, reports it to listeners and ends the level on the fatal one.
 * OnCreate announces the starting life, so it must be set before then to be reported.
 */
#include "game/player/PlayerLifeSystem.h"

#include "framework/publisher/AnalyticsService.h"

#include "game/core/IHapticService.h"
#include "game/core/LevelEvents.h"
#include "game/core/PlayerEvents.h"
#include "game/core/ServiceDI.h"
#include "game/player/PlayerAnimationSystem.h"
#include "platform/render/ParticleEffect.h"

namespace game::player {

using core::LevelEvents;
using core::PlayerEvents;

void PlayerLifeSystem::SetHitParticles(platform::ParticleEffect* particles) { _hitParticles.Reset(particles); }

void PlayerLifeSystem::OnCreate() {
  _connections.emplace_back(PlayerEvents::onAttackPlayer.Subscribe(this, &PlayerLifeSystem::ReceiveDamage));
  PlayerEvents::onSetPlayerLife.Raise(_playerLife);
  _playerAnimationSystem.Reset(GetComponent<PlayerAnimationSystem>());
}

void PlayerLifeSystem::OnDestroy() { _connections.clear(); }

void PlayerLifeSystem::ReceiveDamage(float damage) {
  if (_isDead) return;
  _playerLife -= damage;

  if (platform::ParticleEffect* particles = _hitParticles.Get()) particles->Play();
  // Listeners get the size of the blow, not the life left, and the fatal blow is reported too.
  PlayerEvents::onUpdatePlayerLife.Raise(damage);
  if (auto haptics = core::ServiceDI::get().GetSingle<core::IHapticService>())
    haptics->Vibrate(core::HapticPreset::LightImpact);

  // From a life of 5, blows of 2 leave 3, 1 and -1, so the third one is fatal.
  if (_playerLife > 0) return;
  if (PlayerAnimationSystem* animation = _playerAnimationSystem.Get()) animation->Dead();
  // Set before the defeat is raised, so a blow arriving from one of its listeners is already
  // ignored.
  _isDead = true;
  LevelEvents::onLevelDefeat.Raise();
  framework::publisher::AnalyticsService::OnLevelFail();
}

}  // namespace game::player

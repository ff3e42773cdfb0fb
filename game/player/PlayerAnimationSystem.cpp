/*
 * Passes the gunner's actions to the animator as triggers and a flag, and reacts to new guns
 * through a subscription made in OnCreate. Calls without an animator do nothing.
 */
#include "game/player/PlayerAnimationSystem.h"

#include "game/core/PlayerEvents.h"
#include "game/player/PlayerIKResolver.h"

namespace game::player {

using core::PlayerEvents;

void PlayerAnimationSystem::OnCreate() {
  _playerIKResolver.Reset(GetComponent<PlayerIKResolver>());
  _connections.emplace_back(PlayerEvents::onNewGunSkin.Subscribe(this, &PlayerAnimationSystem::OnNewGunSkin));
}

void PlayerAnimationSystem::OnDestroy() {
  _connections.clear();
}

void PlayerAnimationSystem::Shoot() {
  if (platform::Animator* animator = _animator.Get()) animator->SetTrigger(GunShoot);
}

void PlayerAnimationSystem::Reload(bool state) {
  if (platform::Animator* animator = _animator.Get()) animator->SetBool(ReloadBool, state);
}

void PlayerAnimationSystem::Dead() {
  if (platform::Animator* animator = _animator.Get()) animator->SetTrigger(DieTrigger);
}

void PlayerAnimationSystem::OnNewGunSkin(int32_t index) {
  // The threshold itself counts: with 3, level 2 changes nothing, while 3 and above set the
  // overrides and the aim offset on each event.
  if (index < _gunIndexToChangeAnimator) return;
  if (platform::Animator* animator = _animator.Get()) animator->SetOverrides(_riffleOverrideAnimator);
  if (PlayerIKResolver* resolver = _playerIKResolver.Get()) resolver->SetOffset();
}

}  // namespace game::player

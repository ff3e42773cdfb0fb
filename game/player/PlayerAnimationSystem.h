#pragma once
// Drives the gunner's animation controller: a trigger per shot, a flag while reloading, a
// trigger at death. From the gun level `_gunIndexToChangeAnimator` on, each new gun swaps in the
// rifle animations and turns the aim 30 degrees (a one-way change; it reacts to the equipment
// event only, not to the gun the gunner starts with).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game::player {

class PlayerIKResolver;

class PlayerAnimationSystem : public platform::Component {
public:
  static constexpr int GunShoot = platform::Animator::StringToHash("Gun_shoot");
  static constexpr int DieTrigger = platform::Animator::StringToHash("Die_trigger");
  static constexpr int ReloadBool = platform::Animator::StringToHash("Reload_bool");

  void SetAnimator(platform::Animator* animator) { _animator.Reset(animator); }
  void SetRiffleOverrideAnimator(std::shared_ptr<const platform::AnimatorOverrideController> overrides) {
    _riffleOverrideAnimator = std::move(overrides);
  }
  void SetGunIndexToChangeAnimator(int32_t gunLevel) { _gunIndexToChangeAnimator = gunLevel; }

  platform::Animator* animator() const { return _animator.Get(); }
  int32_t gunIndexToChangeAnimator() const { return _gunIndexToChangeAnimator; }

  void Shoot();
  void Reload(bool state);
  void Dead();
  void Idle() {}
  // `index` is the new gun level.
  void OnNewGunSkin(int32_t index);

private:
  void OnCreate() override;
  void OnDestroy() override;

  platform::Ref<platform::Animator> _animator;
  std::shared_ptr<const platform::AnimatorOverrideController> _riffleOverrideAnimator;
  int32_t _gunIndexToChangeAnimator = 0;
  platform::Ref<PlayerIKResolver> _playerIKResolver;
  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
};

}  // namespace game::player

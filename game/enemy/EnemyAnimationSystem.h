/*
 * Maps each action to a hashed trigger and sends it through one helper, which holds the only null
 * check.
 */
#pragma once
// Fires the zombie's animation triggers. Without an animator every call does nothing.

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game::enemy {

class EnemyAnimationSystem : public platform::Component {
public:
  // Hashed at compile time, so firing a trigger needs no string work. The text has to match the
  // trigger's name in the animator, and a renamed trigger must be changed here too.
  static constexpr int AttackID = platform::Animator::StringToHash("Attack_trigger");
  static constexpr int DieID = platform::Animator::StringToHash("Die_trigger");
  static constexpr int IdleTrigger = platform::Animator::StringToHash("Idle_trigger");
  static constexpr int HitTrigger = platform::Animator::StringToHash("Hit_trigger");

  // Designer-set; may stay empty.
  void SetAnimator(platform::Animator* animator) { _animator.Reset(animator); }
  platform::Animator* animator() const { return _animator.Get(); }

  void Idle() { Fire(IdleTrigger); }
  void Attack() { Fire(AttackID); }
  void Dead() { Fire(DieID); }
  void Hit() { Fire(HitTrigger); }
  // Sets no trigger, so calling it leaves the animation as it is.
  void Walk() {}

private:
  void Fire(int trigger) {
    if (platform::Animator* animator = _animator.Get()) animator->SetTrigger(trigger);
  }

  platform::Ref<platform::Animator> _animator;
};

}  // namespace game::enemy

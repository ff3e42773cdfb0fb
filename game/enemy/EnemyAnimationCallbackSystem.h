#pragma once
// On the zombie's animated model: the attack clip calls InvokeAttackEvent at the moment its blow
// lands, and the gunner takes the zombie's damage then.

#include <string_view>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game::enemy {

class EnemySystem;

class EnemyAnimationCallbackSystem : public platform::Component, public platform::AnimationEventReceiver {
public:
  // Designer-set: the zombie this model belongs to.
  void SetEnemySystem(EnemySystem* system);

  // Raises PlayerEvents.onAttackPlayer with the zombie's damage.
  void InvokeAttackEvent();

  bool OnAnimationEvent(std::string_view method, const platform::AnimationEventArgs& args) override;

private:
  platform::Ref<EnemySystem> _enemySystem;
};

}  // namespace game::enemy

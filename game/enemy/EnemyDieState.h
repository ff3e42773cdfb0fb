#pragma once
// Dying: the body stops, the volume stops taking bullets, and after 1.5 s the zombie's own mesh
// material dissolves ("_CutOff" from 2 to -2 over 1 s), then the zombie is deactivated. The
// dissolve belongs to the zombie, not to this state: it runs on even when a lost level replaces
// the state with idle.

#include "game/enemy/EnemySystem.h"
#include "platform/render/Material.h"

namespace game::enemy {

class EnemyDieState : public EnemySystem::State {
public:
  static constexpr int CutOff = platform::Material::PropertyToId("_CutOff");
  static constexpr float DissolveDelay = 1.5f;
  static constexpr float DissolveDuration = 1;

  explicit EnemyDieState(EnemySystem& system) : StateBase(system) {}

  void OnEnter() override;
};

}  // namespace game::enemy

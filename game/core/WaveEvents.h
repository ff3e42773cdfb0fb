#pragma once
// The enemies' and the waves' events.

#include <cstdint>

#include "game/core/GameEvent.h"

namespace game::enemy {
class EnemyLifeSystem;
}

namespace game::core {

class WaveEvents {
public:
  WaveEvents() = delete;

  // Raised after onKillEnemy and onGetPrizeFromEnemy of a dying enemy.
  static GameEvent<> onCheckWaveState;
  // The dying enemy.
  static GameEvent<enemy::EnemyLifeSystem&> onKillEnemy;
  static GameEvent<> onUpdateWave;
  // The number of waves in the level.
  static GameEvent<int32_t> onGetTargetWaveCount;
  // The enemy that just initialised.
  static GameEvent<enemy::EnemyLifeSystem&> onAddEnemy;
  // The dying enemy's money prize.
  static GameEvent<int32_t> onGetPrizeFromEnemy;

  static void Reset();
};

}  // namespace game::core

#pragma once
// The enemies' and the waves' events.

#include <cstdint>

#include "platform/base/Signal.h"

namespace game::enemy {
class EnemyLifeSystem;
}

namespace game::core {

class WaveEvents {
public:
  WaveEvents() = delete;

  // Raised after onKillEnemy and onGetPrizeFromEnemy of a dying enemy.
  static platform::Signal<> onCheckWaveState;
  // The dying enemy.
  static platform::Signal<enemy::EnemyLifeSystem&> onKillEnemy;
  static platform::Signal<> onUpdateWave;
  // The number of waves in the level.
  static platform::Signal<int32_t> onGetTargetWaveCount;
  // The enemy that just initialised.
  static platform::Signal<enemy::EnemyLifeSystem&> onAddEnemy;
  // The dying enemy's money prize.
  static platform::Signal<int32_t> onGetPrizeFromEnemy;

  static void Reset();
};

}  // namespace game::core

/*
 * Builds the default wave plan entirely in code, so it needs no asset.
 */
#include "game/enemy/WaveConfig.h"

namespace game::enemy {

WaveConfig WaveConfig::Fallback() {
  using core::ZOMBIE_TYPE;
  WaveConfig plan;
  plan.wavesCount = 3;
  plan.enemyCountInOneSpawn = 1;
  plan.enemyPerWave = {3, 4, 6};
  // Each row's counts add up to its enemyPerWave entry: 3, 3+1=4, 4+1+1=6. Change both lists
  // together.
  plan.enemyTypePerWave = {
      {{ZOMBIE_TYPE::NORMAL}, {3}},
      {{ZOMBIE_TYPE::NORMAL, ZOMBIE_TYPE::SPEED}, {3, 1}},
      {{ZOMBIE_TYPE::NORMAL, ZOMBIE_TYPE::SPEED, ZOMBIE_TYPE::BIG}, {4, 1, 1}},
  };
  plan.timeBetweenEnemySpawn = 2;
  plan.timeBetweenWaves = 3;
  return plan;
}

}  // namespace game::enemy

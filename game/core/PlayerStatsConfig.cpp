/*
 * Supplies built-in stat tables with ten entries each, for levels 1 to 10, all inside the ranges
 * that CheckFields sets.
 */
#include "game/core/PlayerStatsConfig.h"

namespace game::core {

PlayerStatsConfig PlayerStatsConfig::Fallback() {
  PlayerStatsConfig config;
  config.reloadTimeLevels = {5, 6, 8, 10, 12, 15, 18, 22, 26, 30};
  config.rateTimeLevels = {0.5f, 0.42f, 0.35f, 0.3f, 0.26f, 0.22f, 0.19f, 0.16f, 0.14f, 0.12f};
  config.damageValueLevels = {1, 1.5f, 2, 3, 4, 5.5f, 7, 9, 12, 15};
  config.timeToReload = 2;
  return config;
}

}  // namespace game::core

#pragma once
// One wave plan, a settings asset. Wave w (0-based) spawns enemyPerWave[w] zombies with the kinds
// of enemyTypePerWave[w]. The plan must hold at least wavesCount entries in both lists, and each
// wave's kinds must cover its zombie count; the wave system stops spawning where they do not.

#include <cstdint>
#include <vector>

#include "game/enemy/ZombieTypesClass.h"

namespace game::enemy {

struct WaveConfig {
  int32_t wavesCount = 3;
  // Carried in the plan; spawning makes one zombie per step.
  int32_t enemyCountInOneSpawn = 1;
  std::vector<int32_t> enemyPerWave;
  std::vector<ZombieTypesClass> enemyTypePerWave;
  // Seconds after each spawned zombie.
  float timeBetweenEnemySpawn = 2;
  // Seconds between clearing a wave and the first spawn of the next.
  float timeBetweenWaves = 3;

  template <class V>
  void VisitFields(V& v) {
    v("wavesCount", wavesCount);
    v("enemyCountInOneSpawn", enemyCountInOneSpawn);
    v("enemyPerWave", enemyPerWave);
    v("enemyTypePerWave", enemyTypePerWave);
    v("timeBetweenEnemySpawn", timeBetweenEnemySpawn);
    v("timeBetweenWaves", timeBetweenWaves);
  }

  // Maxima: 100 waves, 1000 zombies per wave. A plan whose waves hold no zombie at all would win
  // every level without a kill: it is refused.
  template <class C>
  void CheckFields(C& c) {
    c.Count("wavesCount", wavesCount, 0, 100);
    c.Count("enemyCountInOneSpawn", enemyCountInOneSpawn, 0, 1000);
    c.Size("enemyPerWave", enemyPerWave, 0, 100);
    c.Each("enemyPerWave", enemyPerWave, 0, 1000);
    c.Records("enemyTypePerWave", enemyTypePerWave, 0, 100);
    c("timeBetweenEnemySpawn", timeBetweenEnemySpawn, 0.05f, 3600.f);
    c("timeBetweenWaves", timeBetweenWaves, 0.f, 3600.f);
    c.Require("enemyPerWave", HasAZombie(), "has no zombie in any of the plan's waves");
  }
  // The plan used when an asset is refused: three short waves of normal and fast zombies.
  static WaveConfig Fallback();
  // Some wave of the first wavesCount has at least one zombie.
  bool HasAZombie() const {
    for (std::size_t w = 0; w < enemyPerWave.size() && static_cast<int64_t>(w) < wavesCount; ++w)
      if (enemyPerWave[w] > 0) return true;
    return false;
  }
};

}  // namespace game::enemy

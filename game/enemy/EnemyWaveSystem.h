#pragma once
// The waves of one level (a scene singleton that comes with the level's content).
//
// Initialize picks the plan of the current level (levels won, modulo the number of plans) and
// starts the first wave 2 s later. A wave spawns its zombies one by one at random points of the
// spawn rectangle, kinds in plan order, one every `timeBetweenEnemySpawn` seconds. Zombies
// announce themselves when created and are counted once when killed; when the kills reach the
// wave's count the next wave follows after `timeBetweenWaves`, or, after the last wave, the level
// is won: analytics, the level counter raised and saved, then LevelEvents.onLevelWin.
//
// Plans are designer data with limits (see WaveConfig.h): where a plan breaks them, spawning
// stops at that point with an error in the log; nothing is read past an array. Wave index, kill
// count and list are never reset: a new level brings a new wave system.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/Singleton.h"
#include "game/enemy/WaveConfig.h"
#include "platform/base/Signal.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game::enemy {

class EnemyFactory;
class EnemyLifeSystem;

class EnemyWaveSystem : public framework::app::Singleton<EnemyWaveSystem> {
public:
  static constexpr float kFirstWaveDelay = 2;

  // Designer-set.
  void SetSpawnArea(float xMin, float xMax, float zMin, float zMax);
  void SetWaveConfigs(std::vector<std::shared_ptr<const WaveConfig>> configs) { _waveConfigs = std::move(configs); }
  const std::vector<std::shared_ptr<const WaveConfig>>& waveConfigs() const { return _waveConfigs; }
  void SetEnemyFactory(EnemyFactory* factory);
  void SetWaveCountText(platform::Text* text);
  void SetFillImage(platform::Image* image);

  // Once per level, when it is ready to play (after the gunner exists).
  void Initialize();

  int32_t CurrentWaveCount() const { return _currentWaveCount; }
  int32_t CurrentKillsCount() const { return _currentKillsCount; }
  int32_t CurrentWaveLevelID() const { return _currentWaveLevelID; }
  float FillImageStep() const { return _fillImageStep; }
  // Zombies that announced themselves and are not yet killed.
  int EnemyCount() const;
  // The plan in force; null before Initialize or without plans.
  const WaveConfig* CurrentConfig() const;

private:
  void OnSingletonDestroy() override;

  void AddEnemyToWave(EnemyLifeSystem& enemyLifeSystem);
  void RemoveEnemyFromWave(EnemyLifeSystem& enemyLifeSystem);
  void OnCheckWaveStat();
  void CheckWinCondition();
  void UpdateWaveDisplay();
  void WriteWaveCounter();

  platform::Routine SpawnEnemyWaveEnum();
  platform::Routine ReloadWave();

  float _xMin = -2;
  float _xMax = 4;
  float _zMin = 14;
  float _zMax = 18;
  std::vector<std::shared_ptr<const WaveConfig>> _waveConfigs;
  platform::Ref<EnemyFactory> _enemyFactory;
  platform::Ref<platform::Text> _waveCountTxt;
  platform::Ref<platform::Image> _fillImage;

  std::vector<platform::Ref<EnemyLifeSystem>> _enemyLifeSystems;
  int32_t _currentWaveCount = 0;
  float _fillImageStep = 0.1f;
  int32_t _currentKillsCount = 0;
  int32_t _currentWaveLevelID = 0;
  std::shared_ptr<const WaveConfig> _config;
  bool _subscribed = false;
  bool _levelWon = false;
  // Set by the gunner's defeat: a lost level is not won afterwards (the magazine in hand still
  // fires on the defeat screen and may kill the last zombie).
  bool _levelLost = false;
  void OnLevelDefeat() { _levelLost = true; }
  std::vector<platform::ScopedConnection> _connections;  // to the game's channels, released on destruction
};

}  // namespace game::enemy

/*
 * Runs a level's waves from events and routines. Initialize subscribes, chooses the plan and
 * schedules the spawning routine, which asks the factory for zombies one at a time. Zombies enter
 * and leave the list through the add and kill events, and a separate check event compares the
 * kills with the current wave's count. That check either moves the wave index on and starts the
 * pause before the next spawning, or wins the level. The wave index is shared by the check and by
 * spawning routines still running, so a routine can wake to find a later wave in force.
 */
#include "game/enemy/EnemyWaveSystem.h"

#include "framework/publisher/AnalyticsService.h"

#include <algorithm>
#include <string>

#include "game/core/ISoundService.h"
#include "game/core/LevelEvents.h"
#include "game/core/SaveMaster.h"
#include "game/core/WaveEvents.h"
#include "game/enemy/EnemyFactory.h"
#include "game/enemy/EnemyLifeSystem.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/tween/Invoke.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game::enemy {

namespace {

using platform::Format;
using platform::Log;

template <class T>
bool HasIndex(const std::vector<T>& list, int32_t index) {
  // The sign is tested before the cast, since a negative index would turn into a huge size_t.
  return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

void EnemyWaveSystem::SetSpawnArea(float xMin, float xMax, float zMin, float zMax) {
  _xMin = xMin;
  _xMax = xMax;
  _zMin = zMin;
  _zMax = zMax;
}

void EnemyWaveSystem::SetEnemyFactory(EnemyFactory* factory) { _enemyFactory.Reset(factory); }
void EnemyWaveSystem::SetWaveCountText(platform::Text* text) { _waveCountTxt.Reset(text); }
void EnemyWaveSystem::SetFillImage(platform::Image* image) { _fillImage.Reset(image); }

const WaveConfig* EnemyWaveSystem::CurrentConfig() const { return _config.get(); }

// Entries whose reference no longer yields a zombie stay in the list but are left out of the
// count.
int EnemyWaveSystem::EnemyCount() const {
  return static_cast<int>(std::count_if(_enemyLifeSystems.begin(), _enemyLifeSystems.end(),
                                        [](const platform::Ref<EnemyLifeSystem>& e) { return e.Get() != nullptr; }));
}

void EnemyWaveSystem::Initialize() {
  // Subscribing comes before the plan checks, so zombies are still listed and removed when no plan
  // can be used; the flag keeps a second call from doubling the handlers.
  if (!_subscribed) {
    _connections.emplace_back(core::WaveEvents::onAddEnemy.Subscribe(this, &EnemyWaveSystem::AddEnemyToWave));
    _connections.emplace_back(core::WaveEvents::onKillEnemy.Subscribe(this, &EnemyWaveSystem::RemoveEnemyFromWave));
    _connections.emplace_back(core::WaveEvents::onCheckWaveState.Subscribe(this, &EnemyWaveSystem::OnCheckWaveStat));
    _connections.emplace_back(core::LevelEvents::onLevelDefeat.Subscribe(this, &EnemyWaveSystem::OnLevelDefeat));
    _subscribed = true;
  }

  if (_waveConfigs.empty()) {
    Log::Error("[Waves] EnemyWaveSystem has no wave plan: no zombie will come in this level");
    return;
  }
  const core::PlayerSave* record = core::SaveMaster::PlayerSave();
  const int32_t level = record ? record->GetCurrentLevel(false) : 0;
  const auto planCount = static_cast<int32_t>(_waveConfigs.size());
  // The second modulo keeps the index in range for a negative level too. With 3 plans, level 7
  // gives 1, and level -1 gives -1, then 2, then 2.
  _currentWaveLevelID = ((level % planCount) + planCount) % planCount;
  _config = _waveConfigs[static_cast<size_t>(_currentWaveLevelID)];
  if (!_config) {
    Log::Errorf("[Waves] Wave plan {0} is missing: no zombie will come in this level",
                _currentWaveLevelID);
    return;
  }
  if (_config->wavesCount < 1) {
    Log::Errorf("[Waves] Wave plan {0} has {1} waves: no zombie will come in this level",
                _currentWaveLevelID, _config->wavesCount);
    return;
  }

  core::WaveEvents::onGetTargetWaveCount.Raise(_config->wavesCount);
  platform::Invoke(*this, kFirstWaveDelay, [this] { StartRoutine(SpawnEnemyWaveEnum()); });
  WriteWaveCounter();
  // The division relies on the check above for at least one wave. A plan of 4 waves gives a step
  // of 0.25.
  _fillImageStep = 1.0f / static_cast<float>(_config->wavesCount);
}

void EnemyWaveSystem::OnSingletonDestroy() {
  if (!_subscribed) return;
  _connections.clear();
  _subscribed = false;
}

void EnemyWaveSystem::AddEnemyToWave(EnemyLifeSystem& enemyLifeSystem) {
  // A zombie that announces itself twice is listed once, so one removal is enough to take it out.
  for (const auto& e : _enemyLifeSystems)
    if (e.Get() == &enemyLifeSystem) return;
  _enemyLifeSystems.emplace_back(&enemyLifeSystem);
}

void EnemyWaveSystem::RemoveEnemyFromWave(EnemyLifeSystem& enemyLifeSystem) {
  auto it = std::find_if(_enemyLifeSystems.begin(), _enemyLifeSystems.end(),
                         [&](const platform::Ref<EnemyLifeSystem>& e) { return e.Get() == &enemyLifeSystem; });
  // Only a listed zombie counts as a kill. A repeated report finds nothing here and leaves the
  // count as it is.
  if (it == _enemyLifeSystems.end()) return;
  _enemyLifeSystems.erase(it);
  ++_currentKillsCount;
}

void EnemyWaveSystem::OnCheckWaveStat() {
  // A win is final: zombies left over from an earlier wave's spawning must not win it twice.
  if (_levelWon || _levelLost || !_config) return;
  if (!HasIndex(_config->enemyPerWave, _currentWaveCount)) {
    Log::Errorf("[Waves] Wave plan {0} has no zombie count for wave {1}: the wave cannot end",
                _currentWaveLevelID, _currentWaveCount + 1);
    return;
  }
  // With counts {3, 5} and two waves, the third kill gets past this line and moves the index to 1;
  // there the index is already the last, so reaching five kills wins the level.
  if (_currentKillsCount < _config->enemyPerWave[static_cast<size_t>(_currentWaveCount)]) return;
  if (_currentWaveCount >= _config->wavesCount - 1) {
    CheckWinCondition();
    return;
  }
  ++_currentWaveCount;
  core::WaveEvents::onUpdateWave.Raise();
  StartRoutine(ReloadWave());
}

void EnemyWaveSystem::CheckWinCondition() {
  // Set before the events and the save, so a check raised while they run returns early. The record
  // is advanced and saved before onLevelWin, whose listeners therefore run after the save.
  _levelWon = true;
  framework::publisher::AnalyticsService::OnLevelSuccess();
  if (core::PlayerSave* record = core::SaveMaster::PlayerSave()) {
    record->AdvanceLevel();
    record->Save();
  } else {
    Log::Error("[Waves] No player record: the won level is not saved");
  }
  UpdateWaveDisplay();
  core::LevelEvents::onLevelWin.Raise();
}

void EnemyWaveSystem::WriteWaveCounter() {
  if (platform::Text* text = _waveCountTxt.Get())
    text->SetText(Format::Composite("Waves {0}/{1}", _currentWaveCount + 1, _config->wavesCount));
}

void EnemyWaveSystem::UpdateWaveDisplay() {
  WriteWaveCounter();
  // Called once for each cleared wave: on reload for the earlier ones and on the win for the last.
  // With three waves that adds 1/3 three times.
  if (platform::Image* fill = _fillImage.Get()) fill->SetFillAmount(fill->FillAmount() + _fillImageStep);
}

platform::Routine EnemyWaveSystem::ReloadWave() {
  const std::shared_ptr<const WaveConfig> config = _config;
  UpdateWaveDisplay();
  co_await platform::WaitSeconds{config->timeBetweenWaves};
  // The old wave's kills are cleared only after the pause, just before the next spawning starts.
  _currentKillsCount = 0;
  StartRoutine(SpawnEnemyWaveEnum());
}

platform::Routine EnemyWaveSystem::SpawnEnemyWaveEnum() {
  // The routine holds its own share of the plan, because `group` below refers into it and must
  // stay valid across the waits.
  const std::shared_ptr<const WaveConfig> config = _config;
  const int32_t wave = _currentWaveCount;
  if (!HasIndex(config->enemyTypePerWave, wave)) {
    Log::Errorf("[Waves] Wave plan {0} has no kinds for wave {1}: spawning stops",
                _currentWaveLevelID, wave + 1);
    co_return;
  }
  const ZombieTypesClass& group = config->enemyTypePerWave[static_cast<size_t>(wave)];
  core::PlaySound("wave");
  int32_t spawned = 0;
  int32_t inGroup = 0;
  size_t groupIndex = 0;
  for (;;) {
    // The limit comes from the wave now in force, not from the one this routine began with. Take
    // counts {3, 5}: if the third zombie dies during the wait after its spawn, the routine wakes
    // with a limit of 5, goes on to zombie 4, finds the kinds of its own wave used up and ends
    // with the info message below.
    if (!HasIndex(config->enemyPerWave, _currentWaveCount)) {
      Log::Errorf("[Waves] Wave plan {0} has no zombie count for wave {1}: spawning stops",
                  _currentWaveLevelID, _currentWaveCount + 1);
      co_return;
    }
    if (spawned >= config->enemyPerWave[static_cast<size_t>(_currentWaveCount)]) {
      // A wave of no zombies is cleared as soon as it starts: no kill will ever check it.
      if (spawned == 0 && _currentWaveCount == wave) OnCheckWaveStat();
      break;
    }
    ++spawned;
    ++inGroup;
    // Both lists are tested because their lengths are set separately in the plan and may differ.
    if (groupIndex >= group.types.size() || groupIndex >= group.countPerType.size()) {
      if (_currentWaveCount != wave)
        Log::Infof("[Waves] Spawning of wave {0} ends: its kinds are used up as wave {1} begins",
                   wave + 1, _currentWaveCount + 1);
      else
        Log::Errorf(
            "[Waves] Wave plan {0}, wave {1}: no kind left for zombie {2} ({3} kinds, {4} counts); spawning stops",
            _currentWaveLevelID, wave + 1, spawned, group.types.size(), group.countPerType.size());
      co_return;
    }
    const core::ZOMBIE_TYPE kind = group.types[groupIndex];
    const float x = platform::Random::Range(_xMin, _xMax);
    const float z = platform::Random::Range(_zMin, _zMax);
    EnemyFactory* factory = _enemyFactory.Get();
    if (!factory) {
      Log::Error("[Waves] EnemyWaveSystem has no enemy factory: spawning stops");
      co_return;
    }
    factory->Create({x, 0, z}, kind);
    // With counts {2, 1}, zombies 1 and 2 take the first kind; the group counter then restarts and
    // zombie 3 takes the second.
    if (inGroup >= group.countPerType[groupIndex]) {
      inGroup = 0;
      ++groupIndex;
    }
    // The wait follows the last zombie as well, so the loop notices that the wave is complete one
    // interval after the final spawn.
    co_await platform::WaitSeconds{config->timeBetweenEnemySpawn};
  }
  co_await platform::NextFrame{};
}

}  // namespace game::enemy

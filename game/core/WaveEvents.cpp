/*
 * Defines the wave and enemy events and registers one reset that clears them all. A new event must
 * be added to Reset as well, or its subscriptions would outlive a reset.
 */
#include "game/core/WaveEvents.h"

#include "platform/core/StaticResets.h"

namespace game::core {

// Initialised at compile time, so static initialisers in other source files can use these events
// whatever order they run in.
constinit GameEvent<> WaveEvents::onCheckWaveState{"WaveEvents.onCheckWaveState"};
constinit GameEvent<enemy::EnemyLifeSystem&> WaveEvents::onKillEnemy{"WaveEvents.onKillEnemy"};
constinit GameEvent<> WaveEvents::onUpdateWave{"WaveEvents.onUpdateWave"};
constinit GameEvent<int32_t> WaveEvents::onGetTargetWaveCount{"WaveEvents.onGetTargetWaveCount"};
constinit GameEvent<enemy::EnemyLifeSystem&> WaveEvents::onAddEnemy{"WaveEvents.onAddEnemy"};
constinit GameEvent<int32_t> WaveEvents::onGetPrizeFromEnemy{"WaveEvents.onGetPrizeFromEnemy"};

void WaveEvents::Reset() {
  onCheckWaveState.Clear();
  onKillEnemy.Clear();
  onUpdateWave.Clear();
  onGetTargetWaveCount.Clear();
  onAddEnemy.Clear();
  onGetPrizeFromEnemy.Clear();
}

namespace {
[[maybe_unused]] const bool registered = platform::StaticResets::Register(&WaveEvents::Reset);
}

}  // namespace game::core

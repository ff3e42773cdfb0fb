/*
 * Holds the storage of the wave and enemy signals, which are shared by the whole program, and
 * empties them on a static reset. Subscribers of one run therefore do not carry over into the
 * next.
 */
#include "game/core/WaveEvents.h"

#include "platform/core/StaticResets.h"

namespace game::core {

// With constinit the signals are ready before any dynamic initialisation, so static objects of
// other files can use them whatever the order.
constinit platform::Signal<> WaveEvents::onCheckWaveState{"WaveEvents.onCheckWaveState", platform::SignalPolicy::CallPresent};
constinit platform::Signal<enemy::EnemyLifeSystem&> WaveEvents::onKillEnemy{"WaveEvents.onKillEnemy", platform::SignalPolicy::CallPresent};
constinit platform::Signal<> WaveEvents::onUpdateWave{"WaveEvents.onUpdateWave", platform::SignalPolicy::CallPresent};
constinit platform::Signal<int32_t> WaveEvents::onGetTargetWaveCount{"WaveEvents.onGetTargetWaveCount", platform::SignalPolicy::CallPresent};
constinit platform::Signal<enemy::EnemyLifeSystem&> WaveEvents::onAddEnemy{"WaveEvents.onAddEnemy", platform::SignalPolicy::CallPresent};
constinit platform::Signal<int32_t> WaveEvents::onGetPrizeFromEnemy{"WaveEvents.onGetPrizeFromEnemy", platform::SignalPolicy::CallPresent};

// A signal added to the class must be cleared here too, or its subscribers survive the reset.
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

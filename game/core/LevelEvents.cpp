/*
 * Defines the win, defeat and money signals and registers one Reset that clears all three.
 */
#include "game/core/LevelEvents.h"

#include "platform/core/StaticResets.h"

namespace game::core {

// constinit rules out dynamic initialisation, so a static initialiser in another source file finds
// the signal already built.
constinit platform::Signal<> LevelEvents::onLevelWin{"LevelEvents.onLevelWin", platform::SignalPolicy::CallPresent};
constinit platform::Signal<> LevelEvents::onLevelDefeat{"LevelEvents.onLevelDefeat", platform::SignalPolicy::CallPresent};
constinit platform::Signal<int32_t> LevelEvents::onUpdateMoney{"LevelEvents.onUpdateMoney", platform::SignalPolicy::CallPresent};

void LevelEvents::Reset() {
  onLevelWin.Clear();
  onLevelDefeat.Clear();
  onUpdateMoney.Clear();
}

namespace {
[[maybe_unused]] const bool registered = platform::StaticResets::Register(&LevelEvents::Reset);
}

}  // namespace game::core

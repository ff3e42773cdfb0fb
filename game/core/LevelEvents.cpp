/*
 * Defines the level's events and registers their shared reset with StaticResets.
 */
#include "game/core/LevelEvents.h"

#include "platform/core/StaticResets.h"

namespace game::core {

constinit GameEvent<> LevelEvents::onLevelWin{"LevelEvents.onLevelWin"};
constinit GameEvent<> LevelEvents::onLevelDefeat{"LevelEvents.onLevelDefeat"};
constinit GameEvent<int32_t> LevelEvents::onUpdateMoney{"LevelEvents.onUpdateMoney"};

// An event added to this class needs its own line here, or its handlers outlive a reset.
void LevelEvents::Reset() {
  onLevelWin.Clear();
  onLevelDefeat.Clear();
  onUpdateMoney.Clear();
}

namespace {
[[maybe_unused]] const bool registered = platform::StaticResets::Register(&LevelEvents::Reset);
}

}  // namespace game::core

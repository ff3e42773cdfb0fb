/*
 * Defines the gunner's events and registers one reset for all six, so that handlers of an earlier
 * run are not called after it.
 */
#include "game/core/PlayerEvents.h"

#include "platform/core/StaticResets.h"

namespace game::core {

constinit GameEvent<float> PlayerEvents::onAttackPlayer{"PlayerEvents.onAttackPlayer"};
constinit GameEvent<int32_t> PlayerEvents::onNewGunSkin{"PlayerEvents.onNewGunSkin"};
constinit GameEvent<int32_t> PlayerEvents::onNewBulletSkin{"PlayerEvents.onNewBulletSkin"};
constinit GameEvent<> PlayerEvents::onNewMagazine{"PlayerEvents.onNewMagazine"};
constinit GameEvent<float> PlayerEvents::onSetPlayerLife{"PlayerEvents.onSetPlayerLife"};
constinit GameEvent<float> PlayerEvents::onUpdatePlayerLife{"PlayerEvents.onUpdatePlayerLife"};

// Clear drops the handlers but not an event's token counter, so a token handed out before a reset
// cannot remove a handler added after it.
void PlayerEvents::Reset() {
  onAttackPlayer.Clear();
  onNewGunSkin.Clear();
  onNewBulletSkin.Clear();
  onNewMagazine.Clear();
  onSetPlayerLife.Clear();
  onUpdatePlayerLife.Clear();
}

namespace {
[[maybe_unused]] const bool registered = platform::StaticResets::Register(&PlayerEvents::Reset);
}

}  // namespace game::core

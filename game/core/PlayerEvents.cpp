/*
 * Defines the gunner's signals, for attacks, new equipment and life, and registers one Reset that
 * empties them together.
 */
#include "game/core/PlayerEvents.h"

#include "platform/core/StaticResets.h"

namespace game::core {

constinit platform::Signal<float> PlayerEvents::onAttackPlayer{"PlayerEvents.onAttackPlayer", platform::SignalPolicy::CallPresent};
constinit platform::Signal<int32_t> PlayerEvents::onNewGunSkin{"PlayerEvents.onNewGunSkin", platform::SignalPolicy::CallPresent};
constinit platform::Signal<int32_t> PlayerEvents::onNewBulletSkin{"PlayerEvents.onNewBulletSkin", platform::SignalPolicy::CallPresent};
constinit platform::Signal<> PlayerEvents::onNewMagazine{"PlayerEvents.onNewMagazine", platform::SignalPolicy::CallPresent};
constinit platform::Signal<float> PlayerEvents::onSetPlayerLife{"PlayerEvents.onSetPlayerLife", platform::SignalPolicy::CallPresent};
constinit platform::Signal<float> PlayerEvents::onUpdatePlayerLife{"PlayerEvents.onUpdatePlayerLife", platform::SignalPolicy::CallPresent};

// Each signal of the class needs its line here: one left out would carry its subscribers past a
// reset.
void PlayerEvents::Reset() {
  onAttackPlayer.Clear();
  onNewGunSkin.Clear();
  onNewBulletSkin.Clear();
  onNewMagazine.Clear();
  onSetPlayerLife.Clear();
  onUpdatePlayerLife.Clear();
}

namespace {
// Runs during static initialisation; the bool is never read, and the attribute keeps the compiler
// from warning about that.
[[maybe_unused]] const bool registered = platform::StaticResets::Register(&PlayerEvents::Reset);
}

}  // namespace game::core

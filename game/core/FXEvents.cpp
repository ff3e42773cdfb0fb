/*
 * Defines the merge effect's signal and registers its Reset, so that StaticResets can clear it
 * with other static state.
 */
#include "game/core/FXEvents.h"

#include "platform/core/StaticResets.h"

namespace game::core {

constinit platform::Signal<platform::Vec3> FXEvents::onMergeFX{"FXEvents.onMergeFX", platform::SignalPolicy::CallPresent};

void FXEvents::Reset() { onMergeFX.Clear(); }

namespace {
[[maybe_unused]] const bool registered = platform::StaticResets::Register(&FXEvents::Reset);
}

}  // namespace game::core

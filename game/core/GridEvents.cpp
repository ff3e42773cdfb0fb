/*
 * Defines the board's two signals and hands StaticResets the function that clears both.
 */
#include "game/core/GridEvents.h"

#include "platform/core/StaticResets.h"

namespace game::core {

constinit platform::Signal<ITEM_TYPE> GridEvents::onCreateNewItem{"GridEvents.onCreateNewItem", platform::SignalPolicy::CallPresent};
constinit platform::Signal<> GridEvents::onShakeGrid{"GridEvents.onShakeGrid", platform::SignalPolicy::CallPresent};

void GridEvents::Reset() {
  onCreateNewItem.Clear();
  onShakeGrid.Clear();
}

namespace {
// The bool exists for its initialiser: registration happens during static initialisation, with no
// call needed elsewhere.
[[maybe_unused]] const bool registered = platform::StaticResets::Register(&GridEvents::Reset);
}

}  // namespace game::core

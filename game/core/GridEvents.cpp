/*
 * Defines the board's two events, constant-initialized so they are ready before any dynamic
 * initializer runs, and registers the reset that drops their handlers.
 */
#include "game/core/GridEvents.h"

#include "platform/core/StaticResets.h"

namespace game::core {

constinit GameEvent<ITEM_TYPE> GridEvents::onCreateNewItem{"GridEvents.onCreateNewItem"};
constinit GameEvent<> GridEvents::onShakeGrid{"GridEvents.onShakeGrid"};

void GridEvents::Reset() {
  onCreateNewItem.Clear();
  onShakeGrid.Clear();
}

namespace {
[[maybe_unused]] const bool registered = platform::StaticResets::Register(&GridEvents::Reset);
}

}  // namespace game::core

#pragma once
// The merge board's events.

#include "platform/base/Signal.h"
#include "game/core/ItemType.h"

namespace game::core {

class GridEvents {
public:
  GridEvents() = delete;

  // A purchase asks for a new item of this kind.
  static platform::Signal<ITEM_TYPE> onCreateNewItem;
  static platform::Signal<> onShakeGrid;

  static void Reset();
};

}  // namespace game::core

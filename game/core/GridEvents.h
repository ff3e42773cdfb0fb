#pragma once
// The merge board's events.

#include "game/core/ItemType.h"
#include "platform/base/Signal.h"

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

#pragma once
// The merge board's events.

#include "game/core/GameEvent.h"
#include "game/core/ItemType.h"

namespace game::core {

class GridEvents {
public:
  GridEvents() = delete;

  // A purchase asks for a new item of this kind.
  static GameEvent<ITEM_TYPE> onCreateNewItem;
  static GameEvent<> onShakeGrid;

  static void Reset();
};

}  // namespace game::core

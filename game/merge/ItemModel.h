#pragma once
// A merge item's level and the tile it belongs to.

#include <cstdint>

#include "platform/core/Ref.h"

namespace game::merge {

class GridTile;

class ItemModel {
public:
  int32_t startLevel = 1;
  int32_t currentLevel = startLevel;
  // The tile that holds this item; empty before the grid places it.
  platform::Ref<GridTile> previousTile;
};

}  // namespace game::merge

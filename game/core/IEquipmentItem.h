#pragma once
// What the gunner's stats need from a merge item dropped onto him: its kind, its level and the
// way to take it. Implemented by game::merge::ItemViewModel.

#include <cstdint>

#include "game/core/ItemType.h"

namespace game::core {

class IEquipmentItem {
public:
  virtual ~IEquipmentItem() = default;
  virtual ITEM_TYPE EquipmentType() const = 0;
  virtual int32_t EquipmentLevel() const = 0;
  // The gunner took the item: it leaves the board and announces the new equipment.
  virtual void InteractWithPlayer() = 0;
};

}  // namespace game::core

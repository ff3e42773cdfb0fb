#pragma once

#include <cstdint>

namespace game::core {

// The kind of a merge item, of a shop button and of an equipment slot of the gunner.
enum class ITEM_TYPE : int32_t {
  WEAPON = 0,    // changes the gun model and the fire rate
  AMMO = 1,      // changes the bullet damage
  MAGAZINE = 2,  // changes the bullets fired between two reloads
};

}  // namespace game::core

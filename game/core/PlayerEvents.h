#pragma once
// The gunner's events.

#include <cstdint>

#include "game/core/GameEvent.h"

namespace game::core {

class PlayerEvents {
public:
  PlayerEvents() = delete;

  // The damage of a zombie's hit.
  static GameEvent<float> onAttackPlayer;
  // The level of the equipped weapon.
  static GameEvent<int32_t> onNewGunSkin;
  // The level of the equipped ammunition; nothing listens in this game.
  static GameEvent<int32_t> onNewBulletSkin;
  static GameEvent<> onNewMagazine;
  // The gunner's full life.
  static GameEvent<float> onSetPlayerLife;
  // The damage just taken.
  static GameEvent<float> onUpdatePlayerLife;

  static void Reset();
};

}  // namespace game::core

#pragma once
// The gunner's events.

#include <cstdint>

#include "platform/base/Signal.h"

namespace game::core {

class PlayerEvents {
public:
  PlayerEvents() = delete;

  // The damage of a zombie's hit.
  static platform::Signal<float> onAttackPlayer;
  // The level of the equipped weapon.
  static platform::Signal<int32_t> onNewGunSkin;
  // The level of the equipped ammunition; nothing listens in this game.
  static platform::Signal<int32_t> onNewBulletSkin;
  static platform::Signal<> onNewMagazine;
  // The gunner's full life.
  static platform::Signal<float> onSetPlayerLife;
  // The damage just taken.
  static platform::Signal<float> onUpdatePlayerLife;

  static void Reset();
};

}  // namespace game::core

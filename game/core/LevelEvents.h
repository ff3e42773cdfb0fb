#pragma once
// The level's outcome and the money display.

#include <cstdint>

#include "game/core/GameEvent.h"

namespace game::core {

class LevelEvents {
public:
  LevelEvents() = delete;

  static GameEvent<> onLevelWin;
  static GameEvent<> onLevelDefeat;
  // The amount just gained; listeners read the player record's money.
  static GameEvent<int32_t> onUpdateMoney;

  static void Reset();
};

}  // namespace game::core

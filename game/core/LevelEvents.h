#pragma once
// The level's outcome and the money display.

#include <cstdint>

#include "platform/base/Signal.h"

namespace game::core {

class LevelEvents {
public:
  LevelEvents() = delete;

  static platform::Signal<> onLevelWin;
  static platform::Signal<> onLevelDefeat;
  // The amount just gained; listeners read the player record's money.
  static platform::Signal<int32_t> onUpdateMoney;

  static void Reset();
};

}  // namespace game::core

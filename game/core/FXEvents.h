#pragma once
// The effects' events.

#include "platform/base/Signal.h"
#include "platform/core/MathTypes.h"

namespace game::core {

class FXEvents {
public:
  FXEvents() = delete;

  // The world position of the merged item.
  static platform::Signal<platform::Vec3> onMergeFX;

  static void Reset();
};

}  // namespace game::core

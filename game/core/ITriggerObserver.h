#pragma once
// What the gunner's stats need from a trigger volume's observer: the event of a volume let go
// inside it. Implemented by game::presentation::TriggerObserver.

#include "platform/base/Signal.h"

namespace platform {
class Collider;
}

namespace game::core {

class ITriggerObserver {
public:
  using TriggerEvent = platform::Sink<platform::Collider&>;

  virtual ~ITriggerObserver() = default;
  // Raised for a volume that stays inside during a physics step of the frame of a release.
  virtual TriggerEvent& TriggerStayEvent() = 0;
};

}  // namespace game::core

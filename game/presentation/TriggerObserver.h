#pragma once
// Forwards the trigger contacts of its object's volumes as three events, each taking the other
// volume. A stay is reported only in a physics step that sees the primary pointer released in
// the current frame, so onTriggerStay means "something was let go inside this volume".

#include "game/core/ITriggerObserver.h"
#include "platform/base/Signal.h"
#include "platform/core/Component.h"

namespace platform {
class Collider;
}

namespace game::presentation {

class TriggerObserver : public platform::Component, public core::ITriggerObserver {
public:
  platform::Sink<platform::Collider&>& onTriggerEnter = _onTriggerEnter;
  platform::Sink<platform::Collider&>& onTriggerExit = _onTriggerExit;
  platform::Sink<platform::Collider&>& onTriggerStay = _onTriggerStay;

  TriggerEvent& TriggerStayEvent() override { return onTriggerStay; }

private:
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<platform::Collider&> _onTriggerEnter;
  platform::Signal<platform::Collider&> _onTriggerExit;
  platform::Signal<platform::Collider&> _onTriggerStay;
};

}  // namespace game::presentation

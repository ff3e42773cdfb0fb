/*
 * Passes each trigger callback on to the matching signal if it has subscribers, with stays also
 * gated on the pointer.
 */
#include "game/presentation/TriggerObserver.h"

#include "platform/input/Input.h"

namespace game::presentation {

void TriggerObserver::OnTriggerEnter(platform::Collider& other) {
  if (onTriggerEnter.HasSubscribers()) _onTriggerEnter.Raise(other);
}

void TriggerObserver::OnTriggerStay(platform::Collider& other) {
  // Stays repeat while volumes overlap; without this check each would be raised.
  if (!platform::Input::ReleasedForPhysics()) return;
  if (onTriggerStay.HasSubscribers()) _onTriggerStay.Raise(other);
}

void TriggerObserver::OnTriggerExit(platform::Collider& other) {
  if (onTriggerExit.HasSubscribers()) _onTriggerExit.Raise(other);
}

}  // namespace game::presentation

/*
 * Hands the physics trigger callbacks on to the matching signals, raising one only when it has
 * subscribers; enter and exit pass straight through, while stays first go through the input gate.
 */
#include "game/presentation/TriggerObserver.h"

#include "platform/input/Input.h"

namespace game::presentation {

void TriggerObserver::OnTriggerEnter(platform::Collider& other) {
  if (onTriggerEnter.HasSubscribers()) onTriggerEnter.Raise(other);
}

void TriggerObserver::OnTriggerStay(platform::Collider& other) {
  if (!platform::Input::ReleasedForPhysics()) return;
  if (onTriggerStay.HasSubscribers()) onTriggerStay.Raise(other);
}

void TriggerObserver::OnTriggerExit(platform::Collider& other) {
  if (onTriggerExit.HasSubscribers()) onTriggerExit.Raise(other);
}

}  // namespace game::presentation

/*
 * Registers the updater for automatic creation from a static initializer and turns the hook calls
 * into signals, checking the public sink first, so that a frame without subscribers does not raise
 * the event.
 */
#include "framework/app/StateMachineUpdater.h"

#include "framework/app/SingletonBootstrap.h"

namespace framework::app {

[[maybe_unused]] static const bool registered = SingletonBootstrap::RegisterAutoInitialize<StateMachineUpdater>();

StateMachineUpdater* StateMachineUpdater::Instance() {
  return SingletonAutoInitialize<StateMachineUpdater>::Instance();
}

void StateMachineUpdater::RaiseUpdate() {
  if (OnUpdate.HasSubscribers()) _onUpdate.Raise();
}

void StateMachineUpdater::RaiseFixedUpdate() {
  if (OnFixedUpdate.HasSubscribers()) _onFixedUpdate.Raise();
}

void StateMachineUpdater::RaiseLateUpdate() {
  if (OnLateUpdate.HasSubscribers()) _onLateUpdate.Raise();
}

}  // namespace framework::app

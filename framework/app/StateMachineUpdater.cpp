/*
 * Passes the engine's three frame hooks on to the public events of the same kind, and registers
 * the singleton for automatic creation from a namespace-scope constant, whose initialiser runs
 * without any explicit call.
 */
#include "framework/app/StateMachineUpdater.h"

#include "framework/app/SingletonBootstrap.h"

namespace framework::app {

[[maybe_unused]] static const bool registered = SingletonBootstrap::RegisterAutoInitialize<StateMachineUpdater>();

StateMachineUpdater* StateMachineUpdater::Instance() {
  return SingletonAutoInitialize<StateMachineUpdater>::Instance();
}

void StateMachineUpdater::RaiseUpdate() {
  if (OnUpdate.HasSubscribers()) OnUpdate.Raise();
}

void StateMachineUpdater::RaiseFixedUpdate() {
  if (OnFixedUpdate.HasSubscribers()) OnFixedUpdate.Raise();
}

void StateMachineUpdater::RaiseLateUpdate() {
  if (OnLateUpdate.HasSubscribers()) OnLateUpdate.Raise();
}

}  // namespace framework::app

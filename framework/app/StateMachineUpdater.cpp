#include "framework/app/StateMachineUpdater.h"

#include "framework/app/SingletonBootstrap.h"

namespace framework::app {

[[maybe_unused]] static const bool registered = SingletonBootstrap::RegisterAutoInitialize<StateMachineUpdater>();

StateMachineUpdater* StateMachineUpdater::Instance() {
  return SingletonAutoInitialize<StateMachineUpdater>::Instance();
}

void StateMachineUpdater::OnUpdate() {
  if (onUpdate.HasSubscribers()) onUpdate.Raise();
}

void StateMachineUpdater::OnFixedUpdate() {
  if (onFixedUpdate.HasSubscribers()) onFixedUpdate.Raise();
}

void StateMachineUpdater::OnLateUpdate() {
  if (onLateUpdate.HasSubscribers()) onLateUpdate.Raise();
}

}  // namespace framework::app

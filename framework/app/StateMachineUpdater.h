#pragma once
// A per-frame relay for plain objects (not components) that need the frame, the physics step
// or the late update: subscribe to the matching event. Made before the first scene and kept
// for the whole run. Each event is raised only when it has listeners.

#include "framework/app/SingletonAutoInitialize.h"
#include "platform/core/Signal.h"

namespace framework::app {

class StateMachineUpdater : public SingletonAutoInitialize<StateMachineUpdater> {
public:
  // Defined next to the bootstrap registration, so that every program that uses the updater
  // links that registration in.
  static StateMachineUpdater* Instance();

  platform::Signal<> onUpdate;
  platform::Signal<> onFixedUpdate;
  platform::Signal<> onLateUpdate;

private:
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnLateUpdate() override;
};

}  // namespace framework::app

#pragma once
// A per-frame relay for plain objects (not components) that need the frame, the physics step
// or the late update: subscribe to the matching event. Made before the first scene and kept
// for the whole run. Each event is raised only when it has listeners.

#include "framework/app/SingletonAutoInitialize.h"
#include "platform/base/Signal.h"

namespace framework::app {

class StateMachineUpdater;

namespace detail {
// Takes the engine's frame hooks, so that the relay's events can carry the hooks' names.
class StateMachineUpdaterHooks : public SingletonAutoInitialize<StateMachineUpdater> {
protected:
  virtual void RaiseUpdate() = 0;
  virtual void RaiseFixedUpdate() = 0;
  virtual void RaiseLateUpdate() = 0;

private:
  void OnUpdate() final { RaiseUpdate(); }
  void OnFixedUpdate() final { RaiseFixedUpdate(); }
  void OnLateUpdate() final { RaiseLateUpdate(); }
};
}  // namespace detail

class StateMachineUpdater : public detail::StateMachineUpdaterHooks {
public:
  // Defined next to the bootstrap registration, so that every program that uses the updater
  // links that registration in.
  static StateMachineUpdater* Instance();

  platform::Sink<>& OnUpdate = _onUpdate;
  platform::Sink<>& OnFixedUpdate = _onFixedUpdate;
  platform::Sink<>& OnLateUpdate = _onLateUpdate;

private:
  void RaiseUpdate() override;
  void RaiseFixedUpdate() override;
  void RaiseLateUpdate() override;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<> _onUpdate;
  platform::Signal<> _onFixedUpdate;
  platform::Signal<> _onLateUpdate;
};

}  // namespace framework::app

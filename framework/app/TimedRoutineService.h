#pragma once
// Runs timed routines for code that is not itself a component (content descriptions, plain
// objects). The service is a singleton created on demand on its own object, kept across scene
// loads; its routines follow the usual rules (they stop with StopAll, by handle, or when the
// service goes, which stops them all first).
//
//   TimedRoutineService::Delay(0.5f, [] { ... });   // half a second of game time later
//   auto handle = TimedRoutineService::Start(MyRoutine());

#include <functional>

#include "framework/app/Singleton.h"
#include "framework/app/SingletonAttribute.h"
#include "platform/core/Routine.h"
#include "platform/tween/Invoke.h"

namespace framework::app {

class TimedRoutineService : public Singleton<TimedRoutineService> {
public:
  static constexpr SingletonAttribute Attribute{KeepAcrossScenesMode::Enable, MultipleInstanceMode::Ignore,
                                                AutoCreateMode::Enable, DestroyMode::SceneObject};

  // Runs the routine on the service, up to its first wait at once. Without a service: logs
  // "Instance do not exists" and returns an empty handle.
  static platform::RoutineHandle Start(platform::Routine routine);
  static void Stop(platform::RoutineHandle& handle);
  static bool IsRunning(const platform::RoutineHandle& handle);
  // Calls `action` (when given) after `delay` seconds of game time, always on a later frame, as a
  // routine-phase call owned by the service.
  static platform::Invocation Delay(float delay, std::function<void()> action);
  // Calls `action` (when given) on the next frame.
  static platform::RoutineHandle DelayOneFrame(std::function<void()> action);
  static void StopAll();

private:
  static platform::Routine DelayOneFrameRoutine(std::function<void()> action);

  void OnSingletonDestroy() override;
};

}  // namespace framework::app

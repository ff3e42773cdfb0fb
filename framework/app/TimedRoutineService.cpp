/*
 * Gives code outside components a way to run routines and delayed calls on one shared service.
 * Starting, stopping and delaying look up the instance first and log an error when there is none.
 */
#include "framework/app/TimedRoutineService.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace framework::app {
namespace {

TimedRoutineService* ExistingService() {
  TimedRoutineService* service = TimedRoutineService::Instance();
  if (!service) platform::Log::Error("Instance do not exists");
  return service;
}

}  // namespace

platform::RoutineHandle TimedRoutineService::Start(platform::Routine routine) {
  TimedRoutineService* service = ExistingService();
  return service ? service->StartRoutine(std::move(routine)) : platform::RoutineHandle{};
}

void TimedRoutineService::Stop(platform::RoutineHandle& handle) {
  if (TimedRoutineService* service = ExistingService()) service->StopRoutine(handle);
}

// Asks the engine's scheduler, not the service, so a query neither needs an instance nor logs;
// without an engine the answer is false.
bool TimedRoutineService::IsRunning(const platform::RoutineHandle& handle) {
  platform::Engine* engine = platform::Engine::Current();
  return engine && engine->routines().IsRunning(handle);
}

platform::Invocation TimedRoutineService::Delay(float delay, std::function<void()> action) {
  TimedRoutineService* service = ExistingService();
  if (!service) return {};
  return platform::Invoke(*service, delay, std::move(action), {.phase = platform::InvokePhase::Routines});
}

platform::RoutineHandle TimedRoutineService::DelayOneFrame(std::function<void()> action) {
  return Start(DelayOneFrameRoutine(std::move(action)));
}

void TimedRoutineService::StopAll() {
  // Uses Instance() directly, so having no service to stop is not logged as an error.
  if (TimedRoutineService* service = Instance()) service->StopAllRoutines();
}

// Takes the action by value: the coroutine keeps its own copy across the wait.
platform::Routine TimedRoutineService::DelayOneFrameRoutine(std::function<void()> action) {
  co_await platform::NextFrame{};
  if (action) action();
}

void TimedRoutineService::OnSingletonDestroy() { StopAllRoutines(); }

}  // namespace framework::app

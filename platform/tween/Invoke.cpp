/*
 * Makes a delayed call in one of three ways: a routine on the owning component, a bare timer, or
 * an empty tween whose completion is the call. The returned Invocation holds the routine or the
 * tween, and IsPending and Kill look at the routine first. A timer leaves it empty, so such a call
 * cannot be cancelled through it.
 */
#include "platform/tween/Invoke.h"

#include <utility>

#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"

namespace platform {

namespace {

// The parameters are taken by value so that the coroutine keeps its own copies across the wait.
Routine InvokeAfter(float delay, InvokeClock clock, std::function<void()> call) {
  if (clock == InvokeClock::Real) co_await WaitRealSeconds{delay};
  else co_await WaitSeconds{delay};
  if (call) call();
}

}  // namespace

bool Invocation::IsPending() const {
  if (_routine.Valid()) {
    Engine* engine = Engine::Current();
    return engine && engine->routines().IsRunning(_routine);
  }
  return _tween.IsActive();
}

void Invocation::Kill() {
  if (_routine.Valid()) {
    if (Engine* engine = Engine::Current()) engine->routines().Stop(_routine);
    // Cleared even when no engine is running, so that the invocation lets go of its routine either
    // way.
    _routine.Clear();
  }
  _tween.Kill();
  _tween = Tween();
}

Invocation Invoke(Object& owner, float delay, std::function<void()> call, InvokeOptions options) {
  Invocation invocation;
  if (options.phase == InvokePhase::Routines) {
    auto* component = dynamic_cast<Component*>(&owner);
    if (!Assert::That(component != nullptr, "Invoke: a call in the routine phase needs a component as its owner"))
      return invocation;
    invocation._routine = component->StartRoutine(InvokeAfter(delay, options.clock, std::move(call)));
    return invocation;
  }
  if (!Engine::Current()) {
    Log::Error("[Tween] No engine is running: the delayed call was not made");
    return invocation;
  }
  if (!options.handle) {
    // If this fails and returns, a real-time call carries on to the tween below, which can be set
    // to that clock.
    if (Assert::That(options.clock == InvokeClock::Game,
                     "Invoke: a call without a handle waits game time; this one is made with its handle")) {
      TweenManager::Get().AddTimer(delay > 0 ? delay : 0, &owner, std::move(call));
      return invocation;
    }
  }
  TweenCore* core = nullptr;
  const TweenId id = TweenManager::Get().Create(core);
  // With no duration the tween is only its delay followed by onComplete.
  core->duration = 0;
  // A negative or NaN delay becomes 0.
  core->delay = delay > 0 ? delay : 0;
  core->onComplete = std::move(call);
  core->target = owner.Id();
  invocation._tween = Tween(id);
  if (options.clock == InvokeClock::Real) invocation._tween.SetUpdate(true);
  return invocation;
}

}  // namespace platform

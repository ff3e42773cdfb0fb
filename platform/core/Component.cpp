#include "platform/core/Component.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

Component::~Component() {
  if (_owner) _owner->NoteChange();
}

const std::string& Component::Name() const { return _owner->Name(); }

Engine* Component::GetEngine() const {
  Scene* scene = _owner->GetScene();
  return scene ? scene->GetEngine() : nullptr;
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  if (_owner) _owner->NoteChange();
  if (_owner && _owner->IsLive() && _created) {
    _owner->GetScene()->GetEngine()->SetComponentEnabled(*this, enabled);
  } else {
    _enabled = enabled;
  }
}

// Already true inside OnEnable and already false inside OnDisable, since the engine flips the flag
// before calling either hook.
bool Component::IsActiveAndEnabled() const { return _enabledCalled; }

void Component::OnUpdate() { LeaveFrameHook(kIdleUpdate); }
void Component::OnFixedUpdate() { LeaveFrameHook(kIdleFixedUpdate); }
void Component::OnLateUpdate() { LeaveFrameHook(kIdleLateUpdate); }

void Component::LeaveFrameHook(uint8_t idleBit) {
  _idleHooks |= idleBit;
  // Reached from a frame pass only, so the component is live in a scene of a running engine.
  if (Engine* engine = GetEngine()) engine->NoteRunning(*this);
}

void Component::SetFrameHookAsleep(FrameHook hook, bool asleep) {
  const uint8_t bit = static_cast<uint8_t>(hook);
  if (((_idleHooks & bit) != 0) == asleep) return;
  // With _idleHooks at 1, putting LateUpdate (4) to sleep gives 5; waking Update then leaves 4.
  if (asleep) _idleHooks |= bit;
  else _idleHooks = static_cast<uint8_t>(_idleHooks & ~bit);
  // Not yet created: the registry takes the flags from the component when it is.
  if (_created && _registryIndex != UINT32_MAX && _owner && _owner->GetScene())
    if (Engine* engine = _owner->GetScene()->GetEngine()) engine->NoteRunning(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Engine* engine = Engine::Current();
  if (!engine) return {};
  // Creation and enabling are one step of an activation, so OnCreate may start routines too.
  const bool activating = _created && _enabled && !_destroyPending && _owner && _owner->IsLive() &&
                          _owner->ActiveInHierarchy();
  if (!_enabledCalled && !activating) {
    Log::Error("Routine couldn't be started because \"" + (_owner ? _owner->Name() : std::string()) +
               "\" is inactive or disabled");
    return {};
  }
  return engine->routines().Start(std::move(routine), Id());
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (Engine* engine = Engine::Current()) engine->routines().Stop(handle);
  // The caller's handle is cleared even when no engine exists.
  handle.Clear();
}

void Component::StopAllRoutines() {
  if (Engine* engine = Engine::Current()) engine->routines().StopAll(Id());
}

}  // namespace platform

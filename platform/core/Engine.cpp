#include "platform/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {
constexpr int kMaxFixedStepsPerFrame = 8;

// Engines that exist, oldest first; the newest is the current one. Bounded by the engines alive.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
}  // namespace

// Makes `engine` the running one for the life of the scope.
class Engine::RunningScope {
public:
  explicit RunningScope(Engine* engine) : _outer(s_running) { s_running = engine; }
  ~RunningScope() { s_running = _outer; }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

private:
  Engine* _outer;
};

Engine* Engine::NewestLive() {
  const auto& live = LiveEngines();
  return live.empty() ? nullptr : live.back();
}

size_t Engine::NextModuleSlot() {
  static size_t next = 0;
  return next++;
}

void Engine::NoCurrentEngine() {
  Assert::Fail("Engine: a module of the current engine was asked for while no engine exists");
  std::abort();  // there is no module to hand back
}

void Engine::ModuleAlreadyInstalled() {
  Assert::Fail("Engine: a module was installed twice; the first one stays");
}

void Engine::PlaceModule(size_t order, EngineModule* module) {
  if (_moduleByOrder[order]) {
    Assert::Fail("Engine: two kinds of module share one place in the phase order; the second is not run");
    return;
  }
  _moduleByOrder[order] = module;
}

Engine::Engine(std::unique_ptr<Clock> clock) : _clock(std::move(clock)) {
  LiveEngines().push_back(this);
  _scenes = std::make_unique<SceneManager>(*this);
  _scenes->CreateScene("Untitled");
  _registry.reserve(1024);
  for (auto& runs : _hookRuns) runs.reserve(1024 / 64);
  _destroyQueue.reserve(256);
}

Engine::~Engine() {
  auto& live = LiveEngines();
  // Engines are torn down newest first. One that goes out of turn still leaves the list, so
  // the current engine is never a destroyed one, but it is a programmer's mistake.
  if (live.empty() || live.back() != this)
    Log::Error("Engine: destroyed while a newer engine still exists; engines must be torn down newest first");
  {
    RunningScope running(this);
    _shuttingDown = true;
    for (EngineModule* m : _moduleByOrder)
      if (m) m->OnShutdown();
    _scenes->UnloadEverything();
    FlushDestroyed();
    _routines.StopEverything();
    _scenes.reset();
    _modules.clear();
  }
  live.erase(std::find(live.begin(), live.end(), this));
  if (s_running == this) s_running = nullptr;  // destroyed from inside its own frame
}

std::vector<Component*>& Engine::Scratch() {
  if (static_cast<int>(_scratch.size()) <= _scratchDepth) _scratch.emplace_back();
  std::vector<Component*>& v = _scratch[static_cast<size_t>(_scratchDepth++)];
  v.clear();
  return v;
}

void Engine::Collect(SceneObject& root, std::vector<Component*>& out) {
  if (!root._activeInHierarchy || root._destroyPending) return;
  for (auto& c : root._components)
    if (!c->_destroyPending) out.push_back(c.get());
  for (auto& child : root._children) Collect(*child, out);
}

void Engine::ActivateTree(SceneObject& root) {
  SceneObject* one = &root;  // no list to allocate: pooled objects are activated every shot
  ActivateTrees({&one, 1});
}

void Engine::ActivateTrees(std::span<SceneObject* const> roots) {
  std::vector<Component*>& list = Scratch();
  for (SceneObject* r : roots) Collect(*r, list);
  const auto byPriority = [](const Component* a, const Component* b) { return a->_priority < b->_priority; };
  // Sorting needs a buffer; a reactivated pooled object is almost always in order already.
  if (!std::is_sorted(list.begin(), list.end(), byPriority)) std::stable_sort(list.begin(), list.end(), byPriority);
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    // An earlier hook may have deactivated or destroyed part of the tree.
    if (c->_destroyPending || !c->_owner->_activeInHierarchy || !c->_owner->IsLive()) continue;
    if (!c->_created) Create(*c);
    if (c->_enabled && !c->_enabledCalled && c->_owner->_activeInHierarchy && !c->_destroyPending) Enable(*c);
    // OnCreate may have started routines and then deactivated its own object.
    else if (!c->_enabledCalled) _routines.StopAll(c->Id());
  }
  ReleaseScratch();
}

void Engine::DeactivateTree(SceneObject& root) {
  std::vector<Component*>& list = Scratch();
  // Collect regardless of the (already cleared) active flags.
  struct Walk {
    static void Run(SceneObject& o, std::vector<Component*>& out) {
      for (auto& c : o._components)
        if (c->_enabledCalled) out.push_back(c.get());
      for (auto& child : o._children) Run(*child, out);
    }
  };
  Walk::Run(root, list);
  for (Component* c : list)
    if (c->_enabledCalled && !(c->_owner->_activeInHierarchy && c->_owner->IsLive())) Disable(*c);
  ReleaseScratch();
}

void Engine::SetComponentEnabled(Component& c, bool enabled) {
  c._enabled = enabled;
  if (!c._created || c._destroyPending) return;
  if (enabled && !c._enabledCalled && c._owner->_activeInHierarchy) Enable(c);
  else if (!enabled && c._enabledCalled) Disable(c);
}

void Engine::Create(Component& c) {
  c._created = true;
  c._registryIndex = static_cast<uint32_t>(_registry.size());
  _registry.push_back(&c);
  NoteRunning(c);
  ++_liveComponents;
  c.OnCreate();
}

void Engine::NoteRunning(const Component& c) {
  if (c._registryIndex >= _registry.size() || _registry[c._registryIndex] != &c) return;
  const bool running = c._enabledCalled && c._started;
  SetSlotHooks(c._registryIndex, running ? static_cast<uint8_t>(~c._idleHooks & kAllHooks) : 0);
}

void Engine::SetSlotHooks(size_t slot, uint8_t hooks) {
  const size_t word = slot >> 6;
  const uint64_t bit = uint64_t{1} << (slot & 63);
  for (size_t k = 0; k < _hookRuns.size(); ++k) {
    std::vector<uint64_t>& runs = _hookRuns[k];
    if (runs.size() <= word) runs.resize(word + 1, 0);
    if (hooks & (1u << k)) runs[word] |= bit;
    else runs[word] &= ~bit;
  }
}

void Engine::Enable(Component& c) {
  c._enabledCalled = true;
  NoteRunning(c);
  if (!c._started) ++_pendingStarts;
  c.OnEnable();
}

void Engine::Disable(Component& c) {
  c._enabledCalled = false;
  NoteRunning(c);
  _routines.StopAll(c.Id());
  c.OnDisable();
}

void Engine::RunPendingStarts() {
  if (_pendingStarts == 0) return;
  _pendingStarts = 0;  // enables from inside the OnStart calls count for the next pass
  const size_t count = _registry.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = _registry[i];
    if (c && !c->_started && c->_enabledCalled) {
      c->_started = true;
      NoteRunning(*c);
      c->OnStart();
    }
  }
}

void Engine::SyncRoutineClock() {
  _routines.SetClock(_time.time, _time.unscaledTime, _time.frameCount, _time.physicsStepCount);
}

template <uint8_t Idle, class Hook>
void Engine::RunFrameHook(Hook hook) {
  static_assert(Idle == 1 || Idle == 2 || Idle == 4);
  const std::vector<uint64_t>& runs = _hookRuns[Idle == 1 ? 0 : Idle == 2 ? 1 : 2];
  // Sizes and words are read afresh: a hook may add components, start or stop others.
  for (size_t w = 0; w < runs.size(); ++w) {
    uint64_t bits = runs[w];
    while (bits) {
      const size_t i = (w << 6) | static_cast<size_t>(std::countr_zero(bits));
      Component* c = _registry[i];  // not null: a hole's slot is marked not running
      hook(*c);
      if (_registry[i] == c && (c->_idleHooks & Idle)) NoteRunning(*c);  // it left the hook to the base
      const unsigned next = static_cast<unsigned>(i & 63) + 1;
      bits = next == 64 ? 0 : runs[w] & (~uint64_t{0} << next);
    }
  }
}

void Engine::Step() {
  RunningScope running(this);

  double realDelta = _clock->NextFrameDelta();
  _time.unscaledDeltaTime = realDelta;
  _time.unscaledTime += realDelta;
  double scaled = std::min(realDelta, _time.maximumDeltaTime) * _time.timeScale;
  _time.deltaTime = scaled;
  _time.time += scaled;
  ++_time.frameCount;
  SyncRoutineClock();

  // 1 input
  // A module a hook installs runs in this phase when its place comes after the running one's.
  for (EngineModule* m : _moduleByOrder)
    if (m) m->OnFrameBegin();

  // 2 fixed steps
  _fixedAccumulator += scaled;
  int steps = 0;
  while (_fixedAccumulator + 1e-9 >= _time.fixedDeltaTime && _time.fixedDeltaTime > 0) {
    _fixedAccumulator -= _time.fixedDeltaTime;
    if (steps == kMaxFixedStepsPerFrame) continue;  // drop the excess instead of spiralling
    ++steps;
    RunPendingStarts();
    _time.fixedTime += _time.fixedDeltaTime;
    ++_time.physicsStepCount;
    SyncRoutineClock();  // a wait made inside this step counts from this step
    _time.inFixedStep = true;
    RunFrameHook<Component::kIdleFixedUpdate>([](Component& c) { c.OnFixedUpdate(); });
    _routines.ResumePhysicsWaits();
    for (EngineModule* m : _moduleByOrder)
      if (m) m->OnFixedStep();
    _time.inFixedStep = false;
  }

  // 3 pointer events
  for (EngineModule* m : _moduleByOrder)
    if (m) m->OnPointerPhase();

  // 4 start and update
  RunPendingStarts();
  RunFrameHook<Component::kIdleUpdate>([](Component& c) { c.OnUpdate(); });
  _scenes->Update();

  // 5 routines
  SyncRoutineClock();
  _routines.ResumeFrameWaits();

  // 6 tweens
  for (EngineModule* m : _moduleByOrder)
    if (m) m->OnTweenPhase();

  // 7 late update
  RunFrameHook<Component::kIdleLateUpdate>([](Component& c) { c.OnLateUpdate(); });

  // 8 deferred destruction
  FlushDestroyed();

  // 9 render
  for (EngineModule* m : _moduleByOrder)
    if (m) m->OnRender();
  _onFrameEnd.Raise();
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::StepSeconds(double seconds) {
  double end = _time.unscaledTime + seconds - 1e-9;
  while (_time.unscaledTime < end) Step();
}

void Engine::Destroy(SceneObject& object) {
  if (object._destroyPending) return;
  if (!object.IsLive()) {
    // Dormant trees have no life-cycle to finish: a dormant child goes at once.
    if (object._parent || object._scene) DestroyNow(object);
    else Log::Error("Destroy \"" + object.Name() + "\": the object is owned outside any scene");
    return;
  }
  object._destroyPending = true;
  ++SceneObject::_destroyRequests;
  if (object._watched) ++SceneObject::_watchedChanges;
  _destroyQueue.push_back(object.Id());
}

void Engine::Destroy(Component& component) {
  if (component._destroyPending) return;
  component._destroyPending = true;
  ++SceneObject::_destroyRequests;
  if (component.sceneObject()._watched) ++SceneObject::_watchedChanges;
  _destroyQueue.push_back(component.Id());
}

void Engine::DisableAll(SceneObject& object) {
  // By index: a hook may add to or destroy parts of the tree (destruction of a live object is
  // deferred, so nothing walked here goes away under the walk).
  for (size_t i = 0; i < object._components.size(); ++i)
    if (Component* c = object._components[i].get(); c->_enabledCalled) Disable(*c);
  for (size_t i = 0; i < object._children.size(); ++i) DisableAll(*object._children[i]);
}

void Engine::DestroyHooksOnly(SceneObject& object) {
  for (size_t i = 0; i < object._components.size(); ++i) {
    Component* c = object._components[i].get();
    if (c->_enabledCalled) Disable(*c);  // enabled again by a hook of the first phase
    if (c->_created && !c->_destroyed) {
      c->_destroyed = true;
      _routines.StopAll(c->Id());
      c->OnDestroy();
    }
    if (c->_registryIndex != UINT32_MAX) {
      _registry[c->_registryIndex] = nullptr;
      SetSlotHooks(c->_registryIndex, 0);  // a hole: never visited
      c->_registryIndex = UINT32_MAX;
      ++_registryHoles;
      --_liveComponents;
    }
  }
  for (size_t i = 0; i < object._children.size(); ++i) DestroyHooksOnly(*object._children[i]);
}

void Engine::CallDestroyHooks(SceneObject& object) {
  DisableAll(object);
  DestroyHooksOnly(object);
}

void Engine::DestroyNow(SceneObject& object) {
  object._destroyPending = true;
  object._activeInHierarchy = false;
  CallDestroyHooks(object);
  std::unique_ptr<SceneObject> owned;
  if (object._parent) owned = object._parent->DetachChild(object);
  else if (object._scene) owned = object._scene->DetachRoot(object);
  // `owned` dies here with the whole subtree.
}

void Engine::DestroyNow(Component& c) {
  if (c._enabledCalled) Disable(c);
  if (c._created && !c._destroyed) {
    c._destroyed = true;
    _routines.StopAll(c.Id());
    c.OnDestroy();
  }
  if (c._registryIndex != UINT32_MAX) {
    _registry[c._registryIndex] = nullptr;
    SetSlotHooks(c._registryIndex, 0);  // a hole: never visited
    c._registryIndex = UINT32_MAX;
    ++_registryHoles;
    --_liveComponents;
  }
  SceneObject* owner = c._owner;
  auto& list = owner->_components;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() != &c) continue;
    auto owned = std::move(list[i]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
}

void Engine::DestroySceneContents(Scene& scene) {
  // The whole scene is disabled before any of it is destroyed, roots in order.
  for (size_t i = 0; i < scene._roots.size(); ++i) DisableAll(*scene._roots[i]);
  while (!scene._roots.empty()) DestroyNow(*scene._roots.front());
}

void Engine::FlushDestroyed() {
  // Destruction hooks may destroy more; keep going until the queue is empty.
  for (size_t i = 0; i < _destroyQueue.size(); ++i) {
    Object* target = Object::Resolve(_destroyQueue[i]);
    if (!target) continue;
    if (auto* object = dynamic_cast<SceneObject*>(target)) DestroyNow(*object);
    else if (auto* component = dynamic_cast<Component*>(target)) DestroyNow(*component);
  }
  _destroyQueue.clear();
  if (_registryHoles > 0) {
    size_t out = 0;
    for (size_t i = 0; i < _registry.size(); ++i) {
      Component* c = _registry[i];
      if (!c) continue;
      c->_registryIndex = static_cast<uint32_t>(out);
      _registry[out++] = c;
    }
    _registry.resize(out);
    for (auto& runs : _hookRuns) runs.assign((out + 63) / 64, 0);
    // What NoteRunning does for each, straight into the cleared words.
    for (size_t i = 0; i < out; ++i) {
      const Component& c = *_registry[i];
      if (!c._enabledCalled || !c._started) continue;
      const unsigned hooks = ~static_cast<unsigned>(c._idleHooks) & kAllHooks;
      const uint64_t bit = uint64_t{1} << (i & 63);
      for (size_t k = 0; k < _hookRuns.size(); ++k)
        if (hooks & (1u << k)) _hookRuns[k][i >> 6] |= bit;
    }
    _registryHoles = 0;
  }
}

void Engine::NotifyApplicationPause(bool paused) {
  const size_t count = _registry.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _registry[i]; c && c->_enabledCalled) c->OnApplicationPause(paused);
}

void Engine::NotifyApplicationFocus(bool focused) {
  const size_t count = _registry.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _registry[i]; c && c->_enabledCalled) c->OnApplicationFocus(focused);
}

void Engine::NotifyApplicationQuit() {
  const size_t count = _registry.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _registry[i]; c && c->_created) c->OnApplicationQuit();
}

void Destroy(SceneObject* object) {
  if (!object) return;
  if (Engine* e = Engine::Current()) e->Destroy(*object);
  else Log::Error("Destroy \"" + object->Name() + "\": no engine is running");
}

void Destroy(Component* component) {
  if (!component) return;
  if (Engine* e = Engine::Current()) e->Destroy(*component);
}

void DontDestroyOnLoad(SceneObject& object) {
  if (Engine* e = Engine::Current()) e->scenes().DontDestroyOnLoad(object);
}

}  // namespace platform

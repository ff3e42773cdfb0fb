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
  explicit RunningScope(Engine* engine) : _outer(s_running) {
    s_running = engine;
    UpdateCurrent();
  }
  ~RunningScope() {
    s_running = _outer;
    UpdateCurrent();
  }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

private:
  Engine* _outer;
};

Engine* Engine::NewestLive() {
  const auto& live = LiveEngines();
  return live.empty() ? nullptr : live.back();
}

void Engine::UpdateCurrent() {
  s_current = s_running ? s_running : NewestLive();
  Time::s_state = s_current ? &s_current->_time : &Time::s_idle;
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
  for (uint32_t& places : _phaseModules) places |= uint32_t{1} << order;
}

Engine::Engine(std::unique_ptr<Clock> clock) : _clock(std::move(clock)) {
  LiveEngines().push_back(this);
  UpdateCurrent();
  _scenes = std::make_unique<SceneManager>(*this);
  _scenes->CreateScene("Untitled");
  _registry.reserve(1024);
  for (SlotMarks& marks : _marks) marks.Reserve(1024);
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
  UpdateCurrent();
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
  for (SlotMarks& marks : _marks) marks.Grow(_registry.size());
  NoteRunning(c);
  ++_liveComponents;
  c.OnCreate();
}

void Engine::NoteRunning(Component& c) {
  if (c._registryIndex >= _registry.size() || _registry[c._registryIndex] != &c) return;
  uint8_t marks = 0;
  if (c._enabledCalled) marks = c._started ? static_cast<uint8_t>(~c._idleHooks & kFrameHookMarks) : kStartMark;
  SetMarks(c, marks);
}

void Engine::SetMarks(Component& c, uint8_t marks) {
  const uint8_t changed = c._runMarks ^ marks;
  if (changed == 0) return;
  c._runMarks = marks;
  if (changed & kStartMark) {
    if (marks & kStartMark) ++_pendingStarts;
    else --_pendingStarts;
  }
  // The slot's bits hold the component's marks, so flipping the changed ones sets them.
  for (size_t k = 0; k < _marks.size(); ++k)
    if (changed & (1u << k)) _marks[k].Flip(c._registryIndex);
}

void Engine::Enable(Component& c) {
  c._enabledCalled = true;
  NoteRunning(c);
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
  // Components created by these OnStart calls wait for the next pass; those enabled by them
  // further on are started in this one.
  _marks[kStartPass].ForEachBelow(_registry.size(), [this](size_t slot) {
    Component* c = _registry[slot];
    c->_started = true;
    NoteRunning(*c);
    c->OnStart();
  });
}

void Engine::SyncRoutineClock() {
  _routines.SetClock(_time.time, _time.unscaledTime, _time.frameCount, _time.physicsStepCount);
}

template <size_t Phase, class Call>
void Engine::RunModulePhase(Call call) {
  // Places are read afresh: a module installed by a call runs in this phase when its place
  // comes after the running one's. Modules live as long as the engine.
  uint32_t& places = _phaseModules[Phase];
  uint32_t bits = places;
  while (bits) {
    const unsigned b = static_cast<unsigned>(std::countr_zero(bits));
    EngineModule* m = _moduleByOrder[b];
    call(*m);
    if (m->_leftPhases & (1u << Phase)) places &= ~(uint32_t{1} << b);
    bits = places & ((~uint32_t{0} << b) << 1);
  }
}

template <size_t Kind, class Hook>
void Engine::RunFrameHook(Hook hook) {
  static_assert(Kind < kStartPass);
  // A hook may add components, start, stop or destroy others, or leave its hook to the base
  // (which unmarks it); the component is not touched after its hook, which may have destroyed it.
  _marks[Kind].ForEach([this, &hook](size_t slot) { hook(*_registry[slot]); });  // a hole is marked for no pass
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
  RunModulePhase<EngineModule::kFrameBegin>([](EngineModule& m) { m.OnFrameBegin(); });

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
    RunFrameHook<kFixedUpdatePass>([](Component& c) { c.OnFixedUpdate(); });
    _routines.ResumePhysicsWaits();
    RunModulePhase<EngineModule::kFixedStep>([](EngineModule& m) { m.OnFixedStep(); });
    _time.inFixedStep = false;
  }

  // 3 pointer events
  RunModulePhase<EngineModule::kPointerPhase>([](EngineModule& m) { m.OnPointerPhase(); });

  // 4 start and update
  RunPendingStarts();
  RunFrameHook<kUpdatePass>([](Component& c) { c.OnUpdate(); });
  _scenes->Update();

  // 5 routines
  SyncRoutineClock();
  _routines.ResumeFrameWaits();

  // 6 tweens
  RunModulePhase<EngineModule::kTweenPhase>([](EngineModule& m) { m.OnTweenPhase(); });

  // 7 late update
  RunFrameHook<kLateUpdatePass>([](Component& c) { c.OnLateUpdate(); });

  // 8 deferred destruction
  FlushDestroyed();

  // 9 render
  RunModulePhase<EngineModule::kRender>([](EngineModule& m) { m.OnRender(); });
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
      SetMarks(*c, 0);  // a hole: never visited
      _registry[c->_registryIndex] = nullptr;
      _firstHole = std::min<size_t>(_firstHole, c->_registryIndex);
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
    SetMarks(c, 0);  // a hole: never visited
    _registry[c._registryIndex] = nullptr;
    _firstHole = std::min<size_t>(_firstHole, c._registryIndex);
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
  // The passes skip holes for free, so they are closed seldom: what is destroyed pays for it.
  if (_registryHoles > 0 && _registryHoles * 8 >= _registry.size()) CloseRegistryHoles();
}

void Engine::CloseRegistryHoles() {
  // The slots before the first hole keep their places and their marks; the rest move down.
  const size_t first = std::min(_firstHole, _registry.size());
  for (SlotMarks& marks : _marks) marks.ClearFrom(first);
  size_t out = first;
  for (size_t i = first; i < _registry.size(); ++i) {
    Component* c = _registry[i];
    if (!c) continue;
    c->_registryIndex = static_cast<uint32_t>(out);
    _registry[out] = c;
    for (size_t k = 0; k < _marks.size(); ++k)
      if (c->_runMarks & (1u << k)) _marks[k].Set(out);
    ++out;
  }
  _registry.resize(out);
  for (SlotMarks& marks : _marks) marks.Shrink(out);
  _registryHoles = 0;
  _firstHole = SIZE_MAX;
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

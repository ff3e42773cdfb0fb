#pragma once
// The engine: time, scenes, the component registry, routines and the frame.
//
// One frame (Step):
//   1 modules poll input (OnFrameBegin)
//   2 fixed steps, as many as the scaled time accumulator holds (at most 8; a frame covers at
//     most maximumDeltaTime of game time): OnStart for components new since the last step,
//     OnFixedUpdate, routines waiting for the physics step, then modules step physics (OnFixedStep)
//   3 modules send pointer events (OnPointerPhase)
//   4 OnStart for new components, then OnUpdate; scene loads advance
//   5 routines resume
//   6 modules advance tweens (OnTweenPhase)
//   7 OnLateUpdate
//   8 deferred destruction
//   9 modules render (OnRender)
// Within each phase the modules run in ModuleOrder, whatever order they were installed in.

#include <cstdint>
#include <array>
#include <deque>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/base/Signal.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SlotMarks.h"
#include "platform/core/Time.h"

namespace platform {

class SceneObject;
class Engine;

// The fixed order of the engine's modules within every frame phase (and at shutdown). Every
// module type names its place as `static constexpr ModuleOrder kOrder`; each place holds one.
enum class ModuleOrder : uint8_t {
  Input,           // polls the touches (frame begin)
  AdClock,         // moves the simulated ads on (frame begin)
  Physics,         // the collision world (fixed step)
  UiLayout,        // lays the canvases out (pointer phase)
  UiEvents,        // pointer events on the UI (pointer phase)
  VolumePointer,   // pointer events on volumes, after the UI's (pointer phase)
  Tweens,          // (tween phase)
  Audio,           // mixes the frame (render)
  Render,          // the render lists
  Cameras,         // the list of cameras
  VirtualCameras,  // the list of virtual cameras
  Count
};

class EngineModule {
public:
  virtual ~EngineModule() = default;
  // The base versions only note that the type has no such phase, so the engine stops calling it.
  virtual void OnFrameBegin() { LeavePhase(kFrameBegin); }
  virtual void OnFixedStep() { LeavePhase(kFixedStep); }
  virtual void OnPointerPhase() { LeavePhase(kPointerPhase); }
  virtual void OnTweenPhase() { LeavePhase(kTweenPhase); }
  virtual void OnRender() { LeavePhase(kRender); }
  // Called just before the engine tears its scenes down.
  virtual void OnShutdown() {}

private:
  friend class Engine;
  static constexpr size_t kFrameBegin = 0, kFixedStep = 1, kPointerPhase = 2, kTweenPhase = 3, kRender = 4;
  void LeavePhase(size_t phase) { _leftPhases = static_cast<uint8_t>(_leftPhases | (1u << phase)); }
  uint8_t _leftPhases = 0;  // the phases this type leaves to the base
};

class Engine {
public:
  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>(60));
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that game code talks to: the one inside its Step (or its teardown), else the
  // most recently made one that still exists. Engines are torn down newest first; one torn
  // down out of turn logs an error and is never current again.
  static Engine* Current() { return s_current; }

  TimeState& time() { return _time; }
  const TimeState& time() const { return _time; }
  Clock& clock() { return *_clock; }
  void SetClock(std::unique_ptr<Clock> clock) { _clock = std::move(clock); }
  SceneManager& scenes() { return *_scenes; }
  RoutineScheduler& routines() { return _routines; }

  void Step();
  void StepFrames(int frames);
  // Steps frames until at least `seconds` of real (clock) time have passed.
  void StepSeconds(double seconds);

  // The engine's module M, installed on first use: made from the engine when M takes one.
  template <class M>
  M& Module() {
    if (M* m = FindModule<M>()) return *m;
    return InstallModule<M>();
  }
  // The engine's module M, or null while it has none.
  template <class M>
  M* FindModule() const {
    const size_t slot = ModuleSlot<M>();
    return slot < _moduleBySlot.size() ? static_cast<M*>(_moduleBySlot[slot]) : nullptr;
  }
  // Installs `module` as the engine's M (one made elsewhere, with its own settings). An engine
  // has one module of a kind: when it has one already, that one stays and `module` is dropped.
  template <class M>
  M& AddModule(std::unique_ptr<M> module) {
    static_assert(std::is_base_of_v<EngineModule, M>);
    constexpr size_t order = static_cast<size_t>(M::kOrder);
    static_assert(order < static_cast<size_t>(ModuleOrder::Count));
    if (M* m = FindModule<M>()) {
      ModuleAlreadyInstalled();
      return *m;
    }
    M& ref = *module;
    const size_t slot = ModuleSlot<M>();
    if (_moduleBySlot.size() <= slot) _moduleBySlot.resize(slot + 1, nullptr);
    _moduleBySlot[slot] = module.get();
    PlaceModule(order, module.get());
    _modules.push_back(std::move(module));
    return ref;
  }

  // The current engine's module M, installed on first use. Asking with no engine is the
  // program's mistake: it is logged and the program stops.
  template <class M>
  static M& CurrentModule() {
    Engine* e = Current();
    if (!e) NoCurrentEngine();
    return e->Module<M>();
  }
  // The current engine's module M, or null with no engine or no such module.
  template <class M>
  static M* FindCurrentModule() {
    Engine* e = Current();
    return e ? e->FindModule<M>() : nullptr;
  }

  // Deferred to the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  // Application notifications, sent to every live component.
  void NotifyApplicationPause(bool paused);
  void NotifyApplicationFocus(bool focused);
  void NotifyApplicationQuit();
  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

  int TargetFrameRate() const { return _targetFrameRate; }
  void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
  // Seconds of idle before the screen may sleep; negative values are "never sleep".
  int SleepTimeout() const { return _sleepTimeout; }
  void SetSleepTimeout(int seconds) { _sleepTimeout = seconds; }

  int LiveComponentCount() const { return _liveComponents; }
  Sink<>& onFrameEnd = _onFrameEnd;

  // Life-cycle entry points used by scene objects and scenes.
  void ActivateTree(SceneObject& root);
  void ActivateTrees(std::span<SceneObject* const> roots);
  // Disable hooks for every object of an unloaded scene, then destroy hooks, then the objects.
  void DestroySceneContents(Scene& scene);
  void DeactivateTree(SceneObject& root);
  void SetComponentEnabled(Component& component, bool enabled);
  // Takes whether a component runs, and which frame hooks it leaves to the base or has put to
  // sleep, into the bits the frame passes visit (only the bits that change are written).
  void NoteRunning(Component& component);

private:
  // The engine inside Step or its own teardown: current while it runs, whichever is newest.
  static inline Engine* s_running = nullptr;
  // What Current() answers, and the clock Time reads: kept by UpdateCurrent whenever the running
  // engine or the engines alive change.
  static inline Engine* s_current = nullptr;
  static void UpdateCurrent();
  class RunningScope;
  static Engine* NewestLive();

  static size_t NextModuleSlot();
  [[noreturn]] static void NoCurrentEngine();
  static void ModuleAlreadyInstalled();
  // Puts `module` at its place of the phase order (a place taken by another kind is the
  // program's mistake: the newcomer is kept but not run).
  void PlaceModule(size_t order, EngineModule* module);
  // Module's first use, apart so that the lookup stays small.
  template <class M>
  [[gnu::noinline]] M& InstallModule() {
    if constexpr (std::is_constructible_v<M, Engine&>) return AddModule(std::make_unique<M>(*this));
    else return AddModule(std::make_unique<M>());
  }
  template <class M>
  static size_t ModuleSlot() {
    static const size_t slot = NextModuleSlot();
    return slot;
  }

  void Collect(SceneObject& root, std::vector<Component*>& out);
  void Create(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void RunPendingStarts();
  void FlushDestroyed();
  void DestroyNow(SceneObject& object);
  void DestroyNow(Component& component);
  // Destroying a tree: OnDisable for every component of the tree, then OnDestroy for every one.
  void CallDestroyHooks(SceneObject& object);
  void DisableAll(SceneObject& object);
  void DestroyHooksOnly(SceneObject& object);
  std::vector<Component*>& Scratch();
  void ReleaseScratch() { --_scratchDepth; }
  void SyncRoutineClock();
  // Calls `call` on every module that has phase `Phase`, in ModuleOrder.
  template <size_t Phase, class Call>
  void RunModulePhase(Call call);
  // Calls `hook` on every component marked for pass `Kind`, in creation order.
  template <size_t Kind, class Hook>
  void RunFrameHook(Hook hook);

  std::unique_ptr<Clock> _clock;
  TimeState _time;
  double _fixedAccumulator = 0;
  RoutineScheduler _routines;
  std::unique_ptr<SceneManager> _scenes;
  std::vector<std::unique_ptr<EngineModule>> _modules;
  std::vector<EngineModule*> _moduleBySlot;
  std::array<EngineModule*, static_cast<size_t>(ModuleOrder::Count)> _moduleByOrder{};  // the phase order
  // Per phase, a bit per place of _moduleByOrder whose module has that phase (until the module
  // is found to leave it to the base).
  std::array<uint32_t, 5> _phaseModules{};
  static_assert(static_cast<size_t>(ModuleOrder::Count) <= 32);
  // Created components in creation order; null once destroyed. The holes are closed at the end
  // of a frame once they are an eighth of it, from the first hole on (order is kept either way).
  std::vector<Component*> _registry;
  size_t _registryHoles = 0;
  size_t _firstHole = SIZE_MAX;  // the lowest slot emptied since the holes were last closed
  // The slots marked for each pass: one per frame hook (update, fixed update, late update), marked
  // while the slot's component is enabled and started and neither leaves that hook to the base
  // nor has put it to sleep; and the start pass, marked while it is enabled and not yet started.
  // A pass visits the marked slots only, without touching the other components. Each
  // component keeps the marks of its slot (Component::_runMarks), so a change writes only the
  // bits that differ.
  static constexpr size_t kUpdatePass = 0, kFixedUpdatePass = 1, kLateUpdatePass = 2, kStartPass = 3;
  static constexpr uint8_t kFrameHookMarks = 1 | 2 | 4;  // the bits of Component's kIdle* flags
  static constexpr uint8_t kStartMark = 1 << kStartPass;
  std::array<SlotMarks, 4> _marks;
  void SetMarks(Component& c, uint8_t marks);
  void CloseRegistryHoles();
  size_t _pendingStarts = 0;  // components marked for the start pass
  int _liveComponents = 0;
  std::vector<ObjectId> _destroyQueue;
  std::deque<std::vector<Component*>> _scratch;  // stable: hooks nest activations
  int _scratchDepth = 0;
  bool _quitRequested = false;
  bool _shuttingDown = false;
  int _targetFrameRate = 60;
  int _sleepTimeout = -2;

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  Signal<> _onFrameEnd;
};

// Shorthands for game code.
void Destroy(SceneObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(SceneObject& object);

}  // namespace platform

#pragma once
// Base of all behaviour attached to scene objects.
//
// Life-cycle, called by the engine only (the hooks are private virtuals; nobody calls a base
// hook by hand):
//   OnCreate   once, when the component exists on an object that is active in the hierarchy
//              of a loaded scene (or when its object is first activated). Inside one
//              instantiation, components are created in order of their type's
//              `static constexpr int CreationPriority` (lower first; default 0), then tree order.
//   OnEnable   after OnCreate and on every change to enabled-and-active.
//   OnStart    once, before the component's first OnUpdate.
//   OnUpdate / OnFixedUpdate / OnLateUpdate  every frame / physics step / after all updates.
//   OnDisable  when it stops being enabled-and-active, and before OnDestroy.
//   OnDestroy  once, at the end of the frame in which it (or its object) was destroyed.
// Routines started by a component stop when it is disabled or destroyed.
//
// Destroying an object (or unloading a scene, or shutting the engine down) runs two phases over
// the whole tree: first OnDisable for every enabled component of the tree, then OnDestroy for
// every created one; so no component is disabled after another part of its tree is destroyed.
// Within each phase the order is tree order: an object's components in the order they were
// added, then its children in order, depth first (a scene: its roots in order). Activating and
// deactivating a tree also walk it in tree order; creation follows CreationPriority first.

#include <cstdint>
#include <string>

#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class Engine;
class SceneObject;
class Transform;
class Collider;

struct PointerEvent {
  int fingerId = 0;
  Vec2 position{0, 0};       // screen pixels, origin bottom left
  Vec2 pressPosition{0, 0};
  Vec2 delta{0, 0};          // movement since the previous drag event
  bool dragging = false;
  Vec3 worldPoint{0, 0, 0};  // the point hit on a volume, when the event comes from one
};

class Component : public Object {
public:
  ~Component() override;

  SceneObject& sceneObject() const { return *_owner; }
  Transform& transform() const;
  const std::string& Name() const;
  // The engine of the scene this component is in; null while it is in none.
  Engine* GetEngine() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return _created; }
  bool IsDestroyPending() const { return _destroyPending; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Runs the routine up to its first wait now; it then resumes as its waits complete.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

protected:
  Component() = default;

  enum class FrameHook : uint8_t { Update = 1, FixedUpdate = 2, LateUpdate = 4 };
  // A component with nothing to do for a while leaves one of its frame hooks and comes back
  // later: while asleep the frame passes over it without calling it. Woken, it is called again
  // from the next pass of that hook that reaches it (the one running now included).
  void SetFrameHookAsleep(FrameHook hook, bool asleep);

private:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  // The base versions only note that the type has no such hook, so the engine stops calling it.
  virtual void OnUpdate();
  virtual void OnFixedUpdate();
  virtual void OnLateUpdate();
  virtual void OnDestroy() {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}

  friend class SceneObject;
  friend class Engine;
  friend class Lifecycle;

  static constexpr uint8_t kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4;
  // A frame hook this type leaves to the base: never called again.
  void LeaveFrameHook(uint8_t idleBit);

  SceneObject* _owner = nullptr;
  int _priority = 0;
  // Frame hooks not to call: those this type leaves to the base (found on their first call) and
  // those put to sleep.
  uint8_t _idleHooks = 0;
  // The engine's own: the passes this component's registry slot is marked for (Engine's kRun*).
  uint8_t _runMarks = 0;
  uint32_t _registryIndex = UINT32_MAX;
  bool _enabled = true;
  bool _created = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool _started = false;
  bool _destroyPending = false;
  bool _destroyed = false;
};

// The engine's way into a component's hooks, for engine modules (physics, input, UI).
class Lifecycle {
public:
  static void PointerDown(Component& c, const PointerEvent& e) { c.OnPointerDown(e); }
  static void PointerDrag(Component& c, const PointerEvent& e) { c.OnPointerDrag(e); }
  static void PointerUp(Component& c, const PointerEvent& e) { c.OnPointerUp(e); }
  static void PointerClick(Component& c, const PointerEvent& e) { c.OnPointerClick(e); }
  static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
  static void TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
  static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
};

}  // namespace platform

// The GetComponent* templates above need the complete SceneObject: every user of Component gets
// their definitions with it.
#include "platform/core/SceneObject.h"

#pragma once
// A state of a component of type T, run by that component. The component owns its current state
// and forwards its frame and physics-step calls to it; every hook does nothing here.

namespace game::enemy {

template <class T>
class StateBase {
public:
  explicit StateBase(T& system) : _system(system) {}
  virtual ~StateBase() = default;
  StateBase(const StateBase&) = delete;
  StateBase& operator=(const StateBase&) = delete;

  virtual void OnEnter() {}
  virtual void OnExit() {}
  virtual void OnUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnLateUpdate() {}

protected:
  T& _system;
};

}  // namespace game::enemy

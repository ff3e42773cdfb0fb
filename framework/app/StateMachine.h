#pragma once
// A component-based state machine. The states are components on the machine's own scene
// object; the machine collects them when it is created, in component order, and forwards its
// frame, physics-step and late-update calls to the current state.
//
//   class DoorMachine : public StateMachineComponent<DoorMachine> {};
//   class DoorOpen : public State<DoorMachine> {
//     void StartState() override { ... }   // entered
//     void UpdateState() override { ... }  // every frame while current
//   };
//
// Switching runs EndState of the current state, then StartState of the new one. Switching to
// the current state does nothing; switching to none only ends the current state. The machine
// keeps a state's Activate flag itself (true between StartState and EndState), so overrides
// never call a base hook.
//
// A concrete machine keeps OnEnable, OnStart, OnDisable and OnDestroy for itself; creation and
// the update calls belong to this base.

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace framework::app {

template <class T>
class StateMachineComponent;

template <class T>
class State : public platform::Component {
public:
  T* Context() const { return _context.Get(); }
  bool Activate() const { return _activate; }

  // Makes this state the machine's current state.
  void EnableState() {
    if (T* machine = _context.Get()) machine->SwitchToState(this);
  }
  // Leaves the machine without a state.
  void DisableState() {
    if (T* machine = _context.Get()) machine->SwitchToState(static_cast<State*>(nullptr));
  }

protected:
  State() = default;

private:
  friend class StateMachineComponent<T>;

  // Hooks, called by the machine.
  virtual void InitializeState(T& /*context*/) {}
  virtual void StartState() {}
  virtual void UpdateState() {}
  virtual void FixedUpdateState() {}
  virtual void LateUpdateState() {}
  virtual void EndState() {}

  void Attach(T& context) {
    _context = &context;
    InitializeState(context);
  }
  void Enter() {
    _activate = true;
    StartState();
  }
  void Exit() {
    _activate = false;
    EndState();
  }

  platform::Ref<T> _context;
  bool _activate = false;
};

template <class T>
class StateMachineComponent : public platform::Component {
public:
  const std::vector<platform::Ref<app::State<T>>>& States() const { return _states; }
  // The current state, or null.
  app::State<T>* State() const { return _state.Get(); }

  void AddState(app::State<T>& state) {
    _states.push_back(&state);
    state.Attach(static_cast<T&>(*this));
  }
  // Only takes the state off the list; a current state stays current.
  void RemoveState(app::State<T>& state) {
    for (auto it = _states.begin(); it != _states.end(); ++it) {
      if (it->Get() != &state) continue;
      _states.erase(it);
      return;
    }
  }

  // The first listed state whose exact type is `type`, or null.
  app::State<T>* GetState(std::type_index type) const {
    for (const auto& ref : _states)
      if (app::State<T>* state = ref.Get(); state && std::type_index(typeid(*state)) == type) return state;
    return nullptr;
  }
  template <class S>
  S* GetState() const {
    return static_cast<S*>(GetState(typeid(S)));
  }

  // Does nothing when no listed state has that exact type.
  void SwitchToState(std::type_index type) {
    if (app::State<T>* state = GetState(type)) SwitchToState(state);
  }
  template <class S>
  void SwitchToState() {
    SwitchToState(std::type_index(typeid(S)));
  }
  void SwitchToState(app::State<T>* state) {
    app::State<T>* current = _state.Get();
    if (current == state) return;
    if (current) current->Exit();
    _state = state;
    if (state) state->Enter();
  }

protected:
  StateMachineComponent() = default;

private:
  void OnCreate() final {
    std::vector<app::State<T>*> found;
    sceneObject().GetComponents(found);
    for (app::State<T>* state : found) AddState(*state);
  }
  void OnUpdate() final {
    if (app::State<T>* state = _state.Get()) state->UpdateState();
  }
  void OnFixedUpdate() final {
    if (app::State<T>* state = _state.Get()) state->FixedUpdateState();
  }
  void OnLateUpdate() final {
    if (app::State<T>* state = _state.Get()) state->LateUpdateState();
  }

  std::vector<platform::Ref<app::State<T>>> _states;
  platform::Ref<app::State<T>> _state;
};

}  // namespace framework::app

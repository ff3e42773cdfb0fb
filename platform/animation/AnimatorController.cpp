/*
 * Builds a state machine by name and turns it into index-based tables that animators read. States,
 * parameters and transitions are added first; Resolve then looks up the names, marks transitions
 * that cannot work as invalid, and copies them into one flat list of checks with bit masks, plus a
 * gate per state. Adding to the controller clears _resolved, so the next Resolve builds the tables
 * afresh. _revision rises with each new state or parameter, which tells a bound animator to catch
 * up.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/base/Log.h"

namespace platform {

namespace {
// The index stays -1 until ResolveTransition looks the name up. Conditions must be in place before
// Resolve runs, since it copies them into the check masks.
AnimatorTransition& AddCondition(AnimatorTransition& t, AnimatorConditionMode mode, std::string parameter,
                                 float threshold) {
  t.conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold, -1});
  return t;
}
}  // namespace

AnimatorTransition& AnimatorTransition::If(std::string parameter) {
  return AddCondition(*this, AnimatorConditionMode::If, std::move(parameter), 0);
}
AnimatorTransition& AnimatorTransition::IfNot(std::string parameter) {
  return AddCondition(*this, AnimatorConditionMode::IfNot, std::move(parameter), 0);
}
AnimatorTransition& AnimatorTransition::Greater(std::string parameter, float threshold) {
  return AddCondition(*this, AnimatorConditionMode::Greater, std::move(parameter), threshold);
}
AnimatorTransition& AnimatorTransition::Less(std::string parameter, float threshold) {
  return AddCondition(*this, AnimatorConditionMode::Less, std::move(parameter), threshold);
}
AnimatorTransition& AnimatorTransition::Equals(std::string parameter, int value) {
  return AddCondition(*this, AnimatorConditionMode::Equals, std::move(parameter), static_cast<float>(value));
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string parameter, int value) {
  return AddCondition(*this, AnimatorConditionMode::NotEqual, std::move(parameter), static_cast<float>(value));
}
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}
AnimatorTransition& AnimatorTransition::NoSelfTransition() {
  canTransitionToSelf = false;
  return *this;
}

// A duplicate is still appended and takes an index of its own, but lookups by hash find the first
// one.
AnimatorParameter& AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
  _resolved = false;
  ++_revision;
  const int hash = AnimatorNameHash(name);
  if (FindParameterByHash(hash) >= 0)
    Log::Warning("AnimatorController '" + _name + "': parameter '" + name + "' is defined twice; the first one is used");
  AnimatorParameter& p = _parameters.emplace_back();
  p.name = std::move(name);
  p.nameHash = hash;
  p.type = type;
  return p;
}

AnimatorParameter& AnimatorController::AddFloat(std::string name, float defaultValue) {
  AnimatorParameter& p = AddParameter(std::move(name), AnimatorParameterType::Float);
  p.defaultFloat = defaultValue;
  return p;
}

AnimatorParameter& AnimatorController::AddInt(std::string name, int defaultValue) {
  AnimatorParameter& p = AddParameter(std::move(name), AnimatorParameterType::Int);
  p.defaultInt = defaultValue;
  return p;
}

AnimatorParameter& AnimatorController::AddBool(std::string name, bool defaultValue) {
  AnimatorParameter& p = AddParameter(std::move(name), AnimatorParameterType::Bool);
  p.defaultBool = defaultValue;
  return p;
}

AnimatorParameter& AnimatorController::AddTrigger(std::string name) {
  return AddParameter(std::move(name), AnimatorParameterType::Trigger);
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
  _resolved = false;
  ++_revision;
  if (FindState(name) >= 0)
    Log::Warning("AnimatorController '" + _name + "': state '" + name + "' is defined twice; the first one is used");
  AnimatorState& s = _states.emplace_back();
  // Must come before name is moved from.
  s.nameHash = AnimatorNameHash(name);
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.speed = speed;
  return s;
}

// The source state must already exist; the destination is kept as a name and looked up in Resolve,
// so it may be added later.
AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string destination) {
  _resolved = false;
  const int index = FindState(from);
  if (index < 0) {
    Log::Error("AnimatorController '" + _name + "': no state '" + std::string(from) + "' to add a transition to");
    // Gives the caller a real transition to chain calls on; Resolve does not walk _orphans, so it
    // gets no check and cannot fire.
    AnimatorTransition& t = _orphans.emplace_back();
    t.destination = std::move(destination);
    return t;
  }
  AnimatorTransition& t = _states[static_cast<size_t>(index)].transitions.emplace_back();
  t.destination = std::move(destination);
  return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string destination) {
  _resolved = false;
  AnimatorTransition& t = _anyState.emplace_back();
  t.destination = std::move(destination);
  return t;
}

// Only the name is stored, so the state may be added afterwards.
void AnimatorController::SetDefaultState(std::string_view name) {
  _resolved = false;
  _defaultState = name;
}

int AnimatorController::FindState(std::string_view name) const { return FindStateByHash(AnimatorNameHash(name)); }

int AnimatorController::FindStateByHash(int nameHash) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameterByHash(int nameHash) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

// Gives -1 only when there are no states; an unset or unknown name falls back to state 0.
int AnimatorController::DefaultState() const {
  if (_states.empty()) return -1;
  if (_defaultState.empty()) return 0;
  const int index = FindState(_defaultState);
  return index >= 0 ? index : 0;
}

void AnimatorController::Resolve() {
  if (_resolved) return;
  _resolved = true;
  if (!_defaultState.empty() && FindState(_defaultState) < 0)
    Log::Error("AnimatorController '" + _name + "': default state '" + _defaultState +
               "' does not exist; the first state is used");
  // Transitions are resolved before the checks are made, because AddCheck copies their validity,
  // destination and parameter indices.
  for (AnimatorState& s : _states)
    for (AnimatorTransition& t : s.transitions) ResolveTransition(t, s.name);
  for (AnimatorTransition& t : _anyState) ResolveTransition(t, "Any State");

  // The checks lie in one array, the any-state ones first and then each state's. With 2 any-state
  // transitions and two states holding 3 and 1, the begins are 2, 5 and 6.
  _checks.clear();
  _stateChecksBegin.clear();
  for (const AnimatorTransition& t : _anyState) AddCheck(t);
  _anyStateChecks = static_cast<uint32_t>(_checks.size());
  for (const AnimatorState& s : _states) {
    _stateChecksBegin.push_back(static_cast<uint32_t>(_checks.size()));
    for (const AnimatorTransition& t : s.transitions) AddCheck(t);
  }
  // One extra entry closes the last state's range, so StateChecks needs no special case for it.
  _stateChecksBegin.push_back(static_cast<uint32_t>(_checks.size()));

  _gates.assign(_states.size(), Gate{});
  for (size_t state = 0; state < _states.size(); ++state) {
    // Collects the flags that could let this state leave. Checks requiring bits {0, 2} and {1}
    // give anyOf 7: with none of those set, neither can fire. A check that requires no flag, such
    // as one on a number, opens the gate, because unset flags cannot rule it out.
    Gate gate{0, false};
    auto take = [&gate](std::span<const AnimatorTransitionCheck> checks) {
      for (const AnimatorTransitionCheck& check : checks) {
        if (!check.valid) continue;  // never fires
        if (check.required == 0) gate.open = true;
        gate.anyOf |= check.required;
      }
    };
    take(AnyStateChecks());
    take(StateChecks(static_cast<int>(state)));
    _gates[state] = gate;
  }
}

// The check points at t rather than owning a copy, so t must stay in place for as long as the
// check is used.
void AnimatorController::AddCheck(const AnimatorTransition& t) {
  AnimatorTransitionCheck& check = _checks.emplace_back();
  check.transition = &t;
  check.destinationIndex = t.destinationIndex;
  check.valid = t.valid;
  check.canTransitionToSelf = t.canTransitionToSelf;
  for (const AnimatorCondition& c : t.conditions) {
    const bool flagMode = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
    // Number tests, and flags of parameters from index 64 on, do not fit a mask. Clearing
    // flagsOnly sends the animator on to ConditionsHold for them; conditions that do fit still go
    // into the masks.
    if (!flagMode || c.parameterIndex < 0 || c.parameterIndex >= 64) {
      check.flagsOnly = false;
      continue;
    }
    // If on parameter 3 adds 8 to required; IfNot on parameter 5 adds 32 to forbidden.
    const uint64_t bit = uint64_t{1} << c.parameterIndex;
    if (c.mode == AnimatorConditionMode::If) check.required |= bit;
    else check.forbidden |= bit;
  }
}

std::span<const AnimatorTransitionCheck> AnimatorController::AnyStateChecks() const {
  return {_checks.data(), _anyStateChecks};
}

std::span<const AnimatorTransitionCheck> AnimatorController::StateChecks(int state) const {
  // _stateChecksBegin has one entry more than the states it was built from, so this catches -1 as
  // well as a state added since the last Resolve, and gives an empty span.
  if (state < 0 || static_cast<size_t>(state) + 1 >= _stateChecksBegin.size()) return {};
  const uint32_t begin = _stateChecksBegin[static_cast<size_t>(state)];
  return {_checks.data() + begin, _stateChecksBegin[static_cast<size_t>(state) + 1] - begin};
}

void AnimatorController::ResolveTransition(AnimatorTransition& t, std::string_view from) {
  const std::string where = "AnimatorController '" + _name + "', transition " + std::string(from) + " -> " + t.destination;
  // Set afresh each time, so a transition that failed for a missing name works once the name has
  // been added and Resolve runs again.
  t.valid = true;
  t.destinationIndex = FindState(t.destination);
  if (t.destinationIndex < 0) {
    Log::Error(where + ": no such state; the transition never fires");
    t.valid = false;
  }
  for (AnimatorCondition& c : t.conditions) {
    c.parameterIndex = FindParameterByHash(AnimatorNameHash(c.parameter));
    if (c.parameterIndex < 0) {
      Log::Error(where + ": no parameter '" + c.parameter + "'; the transition never fires");
      t.valid = false;
      // Skips the type test, which needs a real index, but goes on so that problems in later
      // conditions are logged too.
      continue;
    }
    const AnimatorParameterType type = _parameters[static_cast<size_t>(c.parameterIndex)].type;
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    bool fits = true;
    // Greater and Less take floats and ints, equality takes ints only, and If and IfNot take bools
    // and triggers.
    switch (c.mode) {
      case AnimatorConditionMode::If:
      case AnimatorConditionMode::IfNot: fits = flag; break;
      case AnimatorConditionMode::Greater:
      case AnimatorConditionMode::Less: fits = !flag; break;
      case AnimatorConditionMode::Equals:
      case AnimatorConditionMode::NotEqual: fits = type == AnimatorParameterType::Int; break;
    }
    if (!fits) {
      Log::Error(where + ": the condition does not fit the type of parameter '" + c.parameter +
                 "'; the transition never fires");
      t.valid = false;
    }
  }
}

}  // namespace platform

#pragma once
// The description of an animation state machine, shared by every animator that uses it:
// parameters (float, int, bool, trigger), states that play a clip, transitions between states
// guarded by conditions on the parameters and optionally by an exit time, "any state"
// transitions, and the default state (the first state added, unless set).
//
//   auto controller = std::make_shared<AnimatorController>();
//   controller->AddTrigger("Gun_shoot");
//   controller->AddState("Idle", idleClip);
//   controller->AddState("Shoot", shootClip);
//   controller->AddTransition("Idle", "Shoot").If("Gun_shoot");
//   controller->AddTransition("Shoot", "Idle").ExitTime(1);
//
// Names are resolved to indices by Resolve (the animator calls it when the controller is bound);
// an unknown state or parameter name is logged, and the transition holding it never fires.
// References returned by the Add calls stay valid for the controller's life.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace platform {

// The identifier of a state or parameter name (32-bit FNV-1a): the same in every run.
constexpr int AnimatorNameHash(std::string_view name) {
  unsigned int h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int nameHash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot: a bool or trigger is set / not set. Greater / Less: a float or int against the
// threshold. Equals / NotEqual: an int against the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
  int parameterIndex = -1;  // set by Resolve
};

struct AnimatorTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  // With an exit time, the transition waits until the source state's normalized time reaches
  // `exitTime` (below 1 on a looping clip: each loop, as the playhead passes that fraction).
  bool hasExitTime = false;
  float exitTime = 1;
  // Any-state transitions only: may it restart the state it leads to?
  bool canTransitionToSelf = true;
  int destinationIndex = -1;  // set by Resolve
  bool valid = false;         // set by Resolve

  AnimatorTransition& If(std::string parameter);
  AnimatorTransition& IfNot(std::string parameter);
  AnimatorTransition& Greater(std::string parameter, float threshold);
  AnimatorTransition& Less(std::string parameter, float threshold);
  AnimatorTransition& Equals(std::string parameter, int value);
  AnimatorTransition& NotEqual(std::string parameter, int value);
  AnimatorTransition& ExitTime(float normalizedTime);
  AnimatorTransition& NoSelfTransition();
};

// A transition as the animator tests it every frame, laid out flat by Resolve: the conditions on
// flags (bools and triggers among the first 64 parameters) as bit masks, so most transitions are
// decided without reading their conditions.
struct AnimatorTransitionCheck {
  const AnimatorTransition* transition = nullptr;
  uint64_t required = 0;   // flags that must be set
  uint64_t forbidden = 0;  // flags that must be clear
  int destinationIndex = -1;
  bool valid = false;
  bool canTransitionToSelf = true;
  bool flagsOnly = true;  // the masks say everything about the conditions
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  std::shared_ptr<const AnimationClip> clip;  // may be null: a state of length 0
  float speed = 1;
  std::deque<AnimatorTransition> transitions;
};

class AnimatorController {
public:
  AnimatorController() = default;
  explicit AnimatorController(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }

  AnimatorParameter& AddParameter(std::string name, AnimatorParameterType type);
  AnimatorParameter& AddFloat(std::string name, float defaultValue = 0);
  AnimatorParameter& AddInt(std::string name, int defaultValue = 0);
  AnimatorParameter& AddBool(std::string name, bool defaultValue = false);
  AnimatorParameter& AddTrigger(std::string name);

  AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
  // A transition from the state named `from` (logged and held aside when there is none).
  AnimatorTransition& AddTransition(std::string_view from, std::string destination);
  AnimatorTransition& AddAnyStateTransition(std::string destination);
  void SetDefaultState(std::string_view name);

  // Index of the state or parameter, or -1.
  int FindState(std::string_view name) const;
  int FindStateByHash(int nameHash) const;
  int FindParameterByHash(int nameHash) const;

  int DefaultState() const;
  const std::deque<AnimatorState>& States() const { return _states; }
  const std::deque<AnimatorParameter>& Parameters() const { return _parameters; }
  const std::deque<AnimatorTransition>& AnyStateTransitions() const { return _anyState; }

  // Resolves names to indices; does nothing when nothing changed since the last call.
  void Resolve();

  // The checks of the "any state" transitions and of one state's, in order; set by Resolve.
  std::span<const AnimatorTransitionCheck> AnyStateChecks() const;
  std::span<const AnimatorTransitionCheck> StateChecks(int state) const;
  // False when none of those checks can hold while only `flags` are set: every one of them
  // that can fire requires a flag, and none of those flags is set. A walking zombie's frame
  // ends here. Set by Resolve, like the checks.
  bool MayTransition(int state, uint64_t flags) const {
    if (state < 0 || static_cast<size_t>(state) >= _gates.size()) return true;
    const Gate& gate = _gates[static_cast<size_t>(state)];
    return gate.open || (flags & gate.anyOf) != 0;
  }

  // Bumped by every state or parameter added: an animator bound before takes them in when it
  // sees a new value.
  uint32_t Revision() const { return _revision; }

private:
  void ResolveTransition(AnimatorTransition& t, std::string_view from);
  void AddCheck(const AnimatorTransition& t);

  std::string _name = "AnimatorController";
  std::deque<AnimatorParameter> _parameters;
  std::deque<AnimatorState> _states;
  std::deque<AnimatorTransition> _anyState;
  std::deque<AnimatorTransition> _orphans;  // transitions from unknown states
  std::string _defaultState;
  bool _resolved = false;
  std::vector<AnimatorTransitionCheck> _checks;  // any state's, then each state's
  std::vector<uint32_t> _stateChecksBegin;        // per state, and one past the last
  uint32_t _anyStateChecks = 0;
  struct Gate {
    uint64_t anyOf = 0;  // the flags the checks require, together
    bool open = true;    // some check requires no flag
  };
  std::vector<Gate> _gates;  // per state
  uint32_t _revision = 0;
};

}  // namespace platform

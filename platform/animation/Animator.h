#pragma once
// The animation controller of a scene object: runs an AnimatorController's state machine with
// this animator's own parameter values, plays the current state's clip and fires its events.
//
// Each frame (OnUpdate, game time: a time scale of 0 pauses it, `speed` multiplies it):
//   1 the playhead of the current state moves by deltaTime x speed x the state's speed
//     (negative products count as 0; a frame that does not move changes nothing at all);
//   2 every clip event whose time the playhead crossed fires once, in time order, also across
//     loop wraps (an event at exactly the state's start fires when the state is entered by
//     the first move); events go to the AnimationEventReceivers on this object;
//   3 at most one transition fires: the "any state" ones first, then the current state's, each
//     list in order; the first whose conditions all hold and whose exit time (if any) was
//     reached by this move wins. Triggers its conditions test are consumed. The new state
//     starts at time 0.
// A trigger stays set until a transition consumes it or ResetTrigger clears it.
//
// Parameters are reached by name or by Animator::StringToHash(name). Unknown names and
// type mismatches are logged as warnings and change nothing.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/core/Component.h"

namespace platform {

struct AnimatorStateInfo {
  std::string_view name;  // empty without a controller
  int nameHash = 0;
  float normalizedTime = 0;  // whole part: loops done; keeps growing past 1 on a clip that does not loop
  float length = 0;          // seconds of the clip being played
  bool loop = false;
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Component {
public:
  static constexpr int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

  float speed = 1;

  // Binds a controller: parameters take their defaults and the default state starts.
  void SetController(std::shared_ptr<AnimatorController> controller);
  const AnimatorController* Controller() const { return _controller.get(); }
  // Replaces clips by name (null: back to the controller's own). The current state keeps its
  // normalized time.
  void SetOverrides(std::shared_ptr<const AnimatorOverrideController> overrides);
  const AnimatorOverrideController* Overrides() const { return _overrides.get(); }

  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  bool IsTriggerSet(int id) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  bool HasParameter(int id) const;

  // Jumps to a state at once (no transition; logged when there is no such state).
  void Play(std::string_view state, float normalizedTime = 0);
  AnimatorStateInfo GetCurrentStateInfo() const;
  // The current state (null without one) and, while there is one, its normalized time as
  // GetCurrentStateInfo has it.
  const AnimatorState* CurrentState() const { return _current; }
  float NormalizedTime() const {
    const double length = Length();
    return length > 0 ? static_cast<float>(_time / length) : 1.0f;
  }
  // The clip the current state plays (after overrides), or null.
  const AnimationClip* CurrentClip() const { return _clip; }

  // One step of the state machine by `seconds` of animation time (before `speed`); the frame
  // calls it with the game's delta time.
  void Advance(float seconds);

private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };

  void OnUpdate() override;

  // The parameter index for `id` if it exists and has one of the types; logs and gives -1 otherwise.
  int SlotIndex(int id, AnimatorParameterType a, AnimatorParameterType b, const char* what) const;
  const Value* Slot(int id, AnimatorParameterType a, AnimatorParameterType b, const char* what) const;
  void SetFlag(size_t index, bool value);
  void AddValue(const AnimatorParameter& p);
  void RebuildClips();
  // The current state's clip into _clip, after the state or the clips changed.
  void TakeClip();
  void Enter(int state, double time);
  // Advance, in line in OnUpdate.
  void Move(float seconds);
  // Its rarer steps: the controller's new states and parameters; the events and the
  // transition after the playhead moved from `from` to `to`.
  [[gnu::noinline]] void TakeControllerRevision();
  [[gnu::noinline]] void AfterMove(double from, double to, bool includeFrom);
  void FireEvents(double from, double to, bool includeFrom);
  void Dispatch(const AnimationEvent& e);
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool Holds(const AnimatorTransitionCheck& check) const;
  bool ExitReached(const AnimatorTransition& t, double fromNorm, double toNorm, bool includeFrom) const;
  const AnimatorTransition* PickTransition(double fromNorm, double toNorm, bool includeFrom) const;
  void Consume(const AnimatorTransition& t);
  double Length() const { return _clip && _clip->length > 0 ? _clip->length : 0; }

  std::shared_ptr<AnimatorController> _controller;
  std::shared_ptr<const AnimatorOverrideController> _overrides;
  std::vector<const AnimationClip*> _clips;  // per state, after overrides
  const AnimationClip* _clip = nullptr;      // the current state's, read every frame
  const AnimatorState* _current = nullptr;   // the controller's record of _state
  uint32_t _revision = 0;                    // of the controller when its states and parameters were taken
  std::vector<Value> _values;                // per parameter
  uint64_t _flags = 0;                       // bit i: the flag of parameter i (i < 64) is set
  int _state = -1;
  double _time = 0;  // seconds into the current state
  bool _entered = false;  // the state has not moved since it was entered
  unsigned _serial = 0;   // bumped on every state or clip change
};

}  // namespace platform

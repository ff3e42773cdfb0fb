/*
 * Runs a state machine over a shared controller, keeping parameter values, playhead and current
 * state privately. A move advances the playhead, fires the clip events it crossed, then takes at
 * most one transition, which enters another state. Event handlers may call back in and change the
 * state or clips, so such changes bump _serial, and the loops stop when it differs from their
 * copy. The clip and state pointers are borrowed from the controller and overrides, so they must
 * be rebuilt whenever either is replaced. Bools and triggers live in both _values and the _flags
 * mask, which lets most frames skip the transition tests.
 */
#include "platform/animation/Animator.h"

#include <cmath>
#include <string>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  _controller = std::move(controller);
  _values.clear();
  // Parameter slots start again from index 0, so bits of the old controller must not remain. The
  // overrides are kept and apply to the new controller too.
  _flags = 0;
  _clips.clear();
  _state = -1;
  _clip = nullptr;
  _current = nullptr;
  // Bumped before the early return, so that an event handler which unbinds the controller also
  // stops the move in progress.
  ++_serial;
  if (!_controller) return;
  _controller->Resolve();
  _revision = _controller->Revision();
  for (const AnimatorParameter& p : _controller->Parameters()) AddValue(p);
  RebuildClips();
  Enter(_controller->DefaultState(), 0);
}

// Keeps the fraction played, not the seconds: 1 s into a 2 s clip is 0.5, which becomes 1.5 s in a
// 3 s replacement. The old length has to be read before the clips are swapped. A state that had no
// length restarts at 0.
void Animator::SetOverrides(std::shared_ptr<const AnimatorOverrideController> overrides) {
  const double before = Length();
  const double normalized = before > 0 ? _time / before : 0;
  _overrides = std::move(overrides);
  RebuildClips();
  const double after = Length();
  _time = after > 0 ? normalized * after : 0;
  ++_serial;
}

// Stores one entry per state, null ones included, because _state indexes this list directly. An
// override found with a null clip leaves its state with length 0.
void Animator::RebuildClips() {
  _clips.clear();
  _clip = nullptr;
  if (!_controller) return;
  for (const AnimatorState& s : _controller->States()) {
    const AnimationClip* clip = s.clip.get();
    if (clip && _overrides)
      if (const auto* replacement = _overrides->Find(clip->name)) clip = replacement->get();
    _clips.push_back(clip);
  }
  TakeClip();
}

void Animator::Enter(int state, double time) {
  // An index outside the controller's states leaves _current null, and Move then does nothing.
  _state = state;
  _current = state >= 0 && static_cast<size_t>(state) < _controller->States().size()
                 ? &_controller->States()[static_cast<size_t>(state)]
                 : nullptr;
  _time = time;
  _entered = true;
  ++_serial;
  TakeClip();
}

void Animator::TakeClip() {
  _clip = _state >= 0 && static_cast<size_t>(_state) < _clips.size() ? _clips[static_cast<size_t>(_state)] : nullptr;
}

void Animator::AddValue(const AnimatorParameter& p) {
  // The trigger or bool flag starts false here and is set through SetFlag, which needs the slot to
  // exist already. Only a bool takes its default; a trigger starts clear.
  _values.push_back(Value{p.defaultFloat, p.defaultInt, false});
  SetFlag(_values.size() - 1, p.defaultBool && p.type == AnimatorParameterType::Bool);
}

void Animator::SetFlag(size_t index, bool value) {
  _values[index].b = value;
  // The mask has 64 bits and a wider shift would be undefined, so later parameters keep their flag
  // in the slot alone. Index 3 maps to bit value 8.
  if (index >= 64) return;
  const uint64_t bit = uint64_t{1} << index;
  _flags = value ? (_flags | bit) : (_flags & ~bit);
}

int Animator::SlotIndex(int id, AnimatorParameterType a, AnimatorParameterType b, const char* what) const {
  if (!_controller) {
    Log::Warning("Animator on '" + Name() + "' has no controller; " + what + " is ignored");
    return -1;
  }
  const int index = _controller->FindParameterByHash(id);
  // A parameter added after binding has no slot until the next Move takes the new revision in;
  // until then it counts as missing.
  if (index < 0 || static_cast<size_t>(index) >= _values.size()) {
    Log::Warningf("Animator on '{}': parameter {} does not exist in '{}'", Name(), id, _controller->Name());
    return -1;
  }
  const AnimatorParameter& p = _controller->Parameters()[static_cast<size_t>(index)];
  if (p.type != a && p.type != b) {
    Log::Warning("Animator on '" + Name() + "': " + what + " does not fit parameter '" + p.name + "'");
    return -1;
  }
  return index;
}

// The pointer goes into _values, which may reallocate when parameters are added, so use it at once
// and do not keep it.
const Animator::Value* Animator::Slot(int id, AnimatorParameterType a, AnimatorParameterType b,
                                      const char* what) const {
  const int index = SlotIndex(id, a, b, what);
  return index < 0 ? nullptr : &_values[static_cast<size_t>(index)];
}

void Animator::SetTrigger(int id) {
  const int index = SlotIndex(id, AnimatorParameterType::Trigger, AnimatorParameterType::Trigger, "SetTrigger");
  if (index >= 0) SetFlag(static_cast<size_t>(index), true);
}

void Animator::ResetTrigger(int id) {
  const int index = SlotIndex(id, AnimatorParameterType::Trigger, AnimatorParameterType::Trigger, "ResetTrigger");
  if (index >= 0) SetFlag(static_cast<size_t>(index), false);
}

bool Animator::IsTriggerSet(int id) const {
  const Value* v = Slot(id, AnimatorParameterType::Trigger, AnimatorParameterType::Trigger, "IsTriggerSet");
  return v && v->b;
}

void Animator::SetBool(int id, bool value) {
  const int index = SlotIndex(id, AnimatorParameterType::Bool, AnimatorParameterType::Bool, "SetBool");
  if (index >= 0) SetFlag(static_cast<size_t>(index), value);
}

bool Animator::GetBool(int id) const {
  // Reads a trigger as well as a bool, whereas SetBool accepts bools only.
  const Value* v = Slot(id, AnimatorParameterType::Bool, AnimatorParameterType::Trigger, "GetBool");
  return v && v->b;
}

void Animator::SetFloat(int id, float value) {
  const int index = SlotIndex(id, AnimatorParameterType::Float, AnimatorParameterType::Float, "SetFloat");
  if (index >= 0) _values[static_cast<size_t>(index)].f = value;
}

float Animator::GetFloat(int id) const {
  const Value* v = Slot(id, AnimatorParameterType::Float, AnimatorParameterType::Float, "GetFloat");
  return v ? v->f : 0.0f;
}

void Animator::SetInteger(int id, int value) {
  const int index = SlotIndex(id, AnimatorParameterType::Int, AnimatorParameterType::Int, "SetInteger");
  if (index >= 0) _values[static_cast<size_t>(index)].i = value;
}

int Animator::GetInteger(int id) const {
  const Value* v = Slot(id, AnimatorParameterType::Int, AnimatorParameterType::Int, "GetInteger");
  return v ? v->i : 0;
}

// Unlike the getters, logs nothing when the parameter is missing.
bool Animator::HasParameter(int id) const { return _controller && _controller->FindParameterByHash(id) >= 0; }

void Animator::Play(std::string_view state, float normalizedTime) {
  const int index = _controller ? _controller->FindState(state) : -1;
  if (index < 0) {
    Log::Warning("Animator on '" + Name() + "': no state '" + std::string(state) + "' to play");
    return;
  }
  Enter(index, 0);
  // Set after Enter, since Length must be that of the new state's clip: 0.5 on a 2 s clip gives 1
  // s. _entered stays true, so an event exactly at this time fires on the first move.
  _time = normalizedTime * Length();
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
  AnimatorStateInfo info;
  if (!_controller || !_current) return info;
  // A view of the controller's own string, so the info must not outlive the controller.
  info.name = _current->name;
  info.nameHash = _current->nameHash;
  info.length = static_cast<float>(Length());
  info.normalizedTime = NormalizedTime();
  const AnimationClip* clip = CurrentClip();
  info.loop = clip && clip->loop;
  return info;
}

// A frame of a state with no events and no transition that could fire (a walking zombie's)
// ends after moving the playhead: the rest is out of line, so that this path stays short.
[[gnu::always_inline]] inline void Animator::Move(float seconds) {
  if (!_controller || !_current) return;
  if (_controller->Revision() != _revision) TakeControllerRevision();
  const double step = static_cast<double>(seconds) * speed * _current->speed;
  // Written this way round to refuse NaN as well as zero and negative steps. Returning here leaves
  // _entered set, so a paused first frame does not lose the events at the start.
  if (!(step > 0)) return;

  const double from = _time;
  const double to = _time + step;
  const bool includeFrom = _entered;
  // Both fields are written before AfterMove, because a handler or transition may enter a state
  // there and set them anew; writing them later would undo that.
  _time = to;
  _entered = false;
  if ((_clip && !_clip->events.empty()) || _controller->MayTransition(_state, _flags)) AfterMove(from, to, includeFrom);
}

void Animator::OnUpdate() { Move(Time::DeltaTime()); }

void Animator::Advance(float seconds) { Move(seconds); }

void Animator::TakeControllerRevision() {
  // The controller grew after it was bound: take the new states and parameters in.
  _revision = _controller->Revision();
  _controller->Resolve();
  // Appends only the new parameters, so the values already set survive.
  for (size_t i = _values.size(); i < _controller->Parameters().size(); ++i) AddValue(_controller->Parameters()[i]);
  RebuildClips();
}

void Animator::AfterMove(double from, double to, bool includeFrom) {
  if (_clip && !_clip->events.empty()) {
    const unsigned serial = _serial;
    FireEvents(from, to, includeFrom);
    if (serial != _serial) return;  // an event handler changed the state or the clips
  }

  // Again: an event handler may have set a flag.
  if (!_controller->MayTransition(_state, _flags)) return;
  const double length = Length();
  // A state without length counts as fully played, so an exit time of up to 1 is reached on its
  // first move.
  const double fromNorm = length > 0 ? from / length : 1;
  const double toNorm = length > 0 ? to / length : 1;
  if (const AnimatorTransition* t = PickTransition(fromNorm, toNorm, includeFrom)) {
    Consume(*t);
    Enter(t->destinationIndex, 0);
  }
}

void Animator::FireEvents(double from, double to, bool includeFrom) {
  const AnimationClip* clip = CurrentClip();
  if (!clip || clip->events.empty()) return;
  const unsigned serial = _serial;
  const double length = clip->length > 0 ? clip->length : 0;
  // The start is left out and the end included, so an event on the boundary between two moves
  // fires once. The first move after entering includes the start as well.
  auto crossed = [&](double t) { return (t > from || (includeFrom && t == from)) && t <= to; };

  if (!clip->loop || length <= 0) {
    for (const AnimationEvent& e : clip->events) {
      // On a clip that does not loop, an event placed past the end fires at the end.
      const double t = e.time > length ? length : e.time;
      if (crossed(t)) Dispatch(e);
      if (serial != _serial) return;
    }
    return;
  }
  const double firstLoop = std::floor(from / length);
  const double lastLoop = std::floor(to / length);
  // Visits each loop the move touched. With length 2 and a move from 1.5 to 4.5, an event at 0.5
  // fires at 2.5 and at 4.5.
  for (double k = firstLoop; k <= lastLoop; k += 1) {
    for (const AnimationEvent& e : clip->events) {
      if (e.time > length) continue;
      if (crossed(k * length + e.time)) Dispatch(e);
      // Checked before the next event is read, as the handler may have replaced the clip being
      // walked.
      if (serial != _serial) return;
    }
  }
}

void Animator::Dispatch(const AnimationEvent& e) {
  SceneObject& object = sceneObject();
  bool handled = false;
  // Index loop: a handler may add components to this object.
  for (int i = 0; i < object.ComponentCount(); ++i) {
    Component* c = object.GetComponentAt(i);
    if (!c || c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
    // The call stands left of the || so that a receiver is still asked after an earlier one has
    // answered true.
    if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c))
      handled = receiver->OnAnimationEvent(e.functionName, e.args) || handled;
  }
  if (!handled)
    Log::Warning("AnimationEvent '" + e.functionName + "' on '" + object.Name() + "' has no receiver");
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // Must come first: an unresolved condition has index -1, which would read outside _values.
  if (!t.valid) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = _values[static_cast<size_t>(c.parameterIndex)];
    const AnimatorParameterType type = _controller->Parameters()[static_cast<size_t>(c.parameterIndex)].type;
    const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = v.b; break;
      case AnimatorConditionMode::IfNot: holds = !v.b; break;
      case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
      case AnimatorConditionMode::Less: holds = number < c.threshold; break;
      // Compares as integers, with the threshold rounded to the nearest: 2.6 matches 3.
      case AnimatorConditionMode::Equals: holds = v.i == static_cast<int>(std::lround(c.threshold)); break;
      case AnimatorConditionMode::NotEqual: holds = v.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::ExitReached(const AnimatorTransition& t, double fromNorm, double toNorm, bool includeFrom) const {
  if (!t.hasExitTime) return true;
  const AnimationClip* clip = CurrentClip();
  const bool loop = clip && clip->loop && Length() > 0;
  // Once reached, this stays true on later moves, so the transition can still wait for its
  // conditions.
  if (!loop || t.exitTime >= 1) return toNorm >= t.exitTime;
  // Each loop, as the playhead passes the fraction.
  const double exit = t.exitTime < 0 ? 0 : t.exitTime;
  // The latest point at or before toNorm where the fraction was passed. With exit 0.25, a move
  // from 0.9 to 1.3 gives 1.25, which is past 0.9 and counts; the next, 1.3 to 1.6, gives 1.25
  // again and does not.
  const double crossing = std::floor(toNorm - exit) + exit;
  return crossing >= 0 && (crossing > fromNorm || (includeFrom && crossing == fromNorm));
}

bool Animator::Holds(const AnimatorTransitionCheck& check) const {
  // The masks decide first; the conditions are read only when the masks cannot express them all,
  // as with numeric tests.
  if (!check.valid || (_flags & check.required) != check.required || (_flags & check.forbidden) != 0) return false;
  return check.flagsOnly || ConditionsHold(*check.transition);
}

const AnimatorTransition* Animator::PickTransition(double fromNorm, double toNorm, bool includeFrom) const {
  for (const AnimatorTransitionCheck& check : _controller->AnyStateChecks()) {
    // Without this, an any-state transition whose conditions keep holding would restart its own
    // state on every move.
    if (!check.canTransitionToSelf && check.destinationIndex == _state) continue;
    if (Holds(check) && ExitReached(*check.transition, fromNorm, toNorm, includeFrom)) return check.transition;
  }
  for (const AnimatorTransitionCheck& check : _controller->StateChecks(_state))
    if (Holds(check) && ExitReached(*check.transition, fromNorm, toNorm, includeFrom)) return check.transition;
  return nullptr;
}

void Animator::Consume(const AnimatorTransition& t) {
  // Clears the triggers tested by the transition taken, including those tested with IfNot; other
  // triggers stay set for later moves.
  for (const AnimatorCondition& c : t.conditions)
    if (_controller->Parameters()[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger)
      SetFlag(static_cast<size_t>(c.parameterIndex), false);
}

}  // namespace platform

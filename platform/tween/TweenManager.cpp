/*
 * Runs a pool of tweens, sequences and light timers, advanced once per tween phase. OnTweenPhase
 * walks the roots in creation order, moves their playheads, then compacts the list and recycles
 * what ended. MoveTo applies a tweener's value or sweeps a sequence, which moves its children
 * through MoveTo again. Callbacks run in the middle of this and may kill or create tweens, so the
 * playhead methods return false once their record is dead and callers stop using it. Killing just
 * marks a record; it keeps its slot until Release at the end of a phase, so references held
 * further up the stack stay valid.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace platform {
namespace {

// Serial numbers are unique across every manager of the process, so a handle kept from an
// earlier engine never names a tween of a later one. Nothing observable depends on their values,
// so the counter needs no reset between tests.
uint32_t NextSerial() {
  static uint32_t next = 0;
  // Zero is skipped on wrap-around because it marks an empty id.
  if (++next == 0) ++next;
  return next;
}

constexpr double kEps = kTweenTimeEpsilon;

}  // namespace

TweenManager::TweenManager(Engine& engine) : _engine(engine) {
  _roots.reserve(256);
  _pendingRelease.reserve(64);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() { return Engine::CurrentModule<TweenManager>(); }

TweenManager* TweenManager::Current() { return Engine::FindCurrentModule<TweenManager>(); }

TweenId TweenManager::Create(TweenCore*& core) {
  uint32_t slot;
  if (!_free.empty()) {
    slot = _free.back();
    _free.pop_back();
  } else {
    slot = static_cast<uint32_t>(_cores.size());
    _cores.push_back(std::make_unique<TweenCore>());
    _cores.back()->slot = slot;
  }
  // A record from the pool was reset when it was released, a new one is fresh.
  TweenCore& c = At(slot);
  c.serial = NextSerial();
  c.inUse = true;
  // Added at the end, which makes the phase run in creation order. A tween nested later is skipped
  // through its parent mark and leaves the list at the next compaction.
  _roots.push_back(slot);
  core = &c;
  return TweenId{slot, c.serial};
}

TweenCore* TweenManager::Resolve(TweenId id) {
  if (id.serial == 0 || id.slot >= _cores.size()) return nullptr;
  TweenCore& c = At(id.slot);
  // A reused slot carries a new serial, so a handle to its earlier tween fails here.
  return (c.serial == id.serial && Alive(c)) ? &c : nullptr;
}

TweenCore* TweenManager::ResolveChild(const SequenceItem& item) {
  return item.child.serial ? Resolve(item.child) : nullptr;
}

// --- frame ------------------------------------------------------------------------------------

inline bool TweenManager::Coast(TweenCore& c, double delta) {
  // What MoveSequence and SweepForward do for such a move, without their arithmetic of loops.
  if (!c.isSequence || c.hasChildTweens || c.fresh || !c.started || !c.delayDone || c.completedLoops != 0 ||
      c.loops == 0 || !(delta >= 0) || !(c.position >= 0))
    return false;
  // With the first callback and the end both at 2.0, a step from 1.0 to 1.016 crosses nothing and
  // just moves the playhead. The negated tests below also send NaN to the full path.
  const double to = c.position + delta;
  if (!(to + kEps < c.firstCallbackTime) || !(c.duration - to > kEps)) return false;
  c.position = to;
  c.sweepFromStart = false;
  return true;
}

void TweenManager::AddTimer(double seconds, const Object* target, std::function<void()> callback) {
  uint32_t index;
  if (!_freeTimers.empty()) {
    index = _freeTimers.back();
    _freeTimers.pop_back();
  } else {
    index = static_cast<uint32_t>(_timers.size());
    _timers.emplace_back();
  }
  // The timer joins the group at the end of the roots while no phase has seen it.
  uint32_t group = kNoTimer;
  // A tween made in between leaves an untagged entry last, so later timers open a new group and
  // creation order holds. A group with no live timer is already queued for release and must not be
  // joined.
  if (!_roots.empty() && (_roots.back() & kTimerTag)) {
    const uint32_t last = _roots.back() & ~kTimerTag;
    if (_timerGroups[last].fresh && _timerGroups[last].live > 0) group = last;
  }
  if (group == kNoTimer) {
    if (!_freeTimerGroups.empty()) {
      group = _freeTimerGroups.back();
      _freeTimerGroups.pop_back();
    } else {
      group = static_cast<uint32_t>(_timerGroups.size());
      _timerGroups.emplace_back();
    }
    _timerGroups[group] = TimerGroup{};
    _roots.push_back(group | kTimerTag);
  }
  Timer& t = _timers[index];
  // Negative and NaN delays become 0, due in the group's first phase.
  t.time = seconds > 0 ? seconds : 0;
  t.target = target ? target->Id() : ObjectId{};
  t.alive = true;
  t.group = group;
  t.next = kNoTimer;
  t.callback = std::move(callback);
  TimerGroup& g = _timerGroups[group];
  // Chained at the tail, so timers due in the same phase fire in the order they were made.
  if (g.last == kNoTimer) g.first = index;
  else _timers[g.last].next = index;
  g.last = index;
  ++g.live;
}

void TweenManager::RunTimerGroup(uint32_t group, double delta) {
  // What a sequence holding only a callback does, for each timer: its first phase only starts
  // it (firing a callback at its start), later ones move the playhead until the callback is due.
  TimerGroup& g = _timerGroups[group];
  if (g.live == 0) return;
  const bool fresh = g.fresh;
  g.fresh = false;
  const double to = g.position + delta;
  if (!fresh) {
    // soonest is no later than the time of any live timer, so until then the group costs one
    // comparison. A timer whose target has died is therefore noticed here only at the next full
    // walk.
    if (to + kEps < g.soonest) {
      g.position = to;
      return;
    }
    g.position = to;
  }
  // Callbacks may add timers and groups (moving the records, never into this group) and end
  // any timer: records are read afresh by index.
  for (uint32_t index = _timerGroups[group].first; index != kNoTimer; index = _timers[index].next) {
    const Timer& t = _timers[index];
    if (!t.alive) continue;
    if (TargetGone(t)) EndTimer(index, false);
    else if (fresh ? t.time <= kEps : !(to + kEps < t.time)) EndTimer(index, true);
  }
  TimerGroup& after = _timerGroups[group];
  bool any = false;
  for (uint32_t index = after.first; index != kNoTimer; index = _timers[index].next) {
    const Timer& t = _timers[index];
    if (!t.alive) continue;
    // Rebuilt from the survivors: the first live timer overwrites the old value, which may belong
    // to a timer that has just ended.
    if (!any || t.time < after.soonest) after.soonest = t.time;
    any = true;
  }
}

void TweenManager::EndTimer(uint32_t index, bool fire) {
  if (!_timers[index].alive) return;
  if (fire) {
    // Moved out first: the callback may add timers, which may move the records.
    std::function<void()> running = std::move(_timers[index].callback);
    _timers[index].callback = nullptr;
    if (running) running();
  }
  Timer& t = _timers[index];
  // The callback may have ended its own timer, for instance by killing the calls of its owner;
  // counting it twice would release the group too early.
  if (!t.alive) return;
  t.alive = false;
  // The record stays in its group's chain until the whole group is released.
  if (--_timerGroups[t.group].live == 0) _pendingGroupRelease.push_back(t.group);
}

void TweenManager::OnTweenPhase() {
  const TimeState& time = _engine.time();
  // Tweens created by callbacks of this loop are appended and seen by it too.
  for (size_t i = 0; i < _roots.size(); ++i) {
    // Copied out, since callbacks may add roots and move the vector's storage.
    const uint32_t entry = _roots[i];
    if (entry & kTimerTag) {
      RunTimerGroup(entry & ~kTimerTag, time.deltaTime);
      continue;
    }
    TweenCore& c = At(entry);
    // Children move with their sequence, and a completed tween stays parked here when auto-kill is
    // off.
    if (!Alive(c) || c.parent != kNoTweenSlot || !c.playing || c.complete) continue;
    if (!c.TargetAlive()) {
      KillCore(c, true);
      continue;
    }
    const double delta = c.realtime ? time.unscaledDeltaTime : time.deltaTime;
    if (!Coast(c, delta)) Advance(c, delta);
  }
  // Compaction in place keeps the order. It has to come before Release: a slot freed while still
  // listed could be reused and then appear twice.
  size_t out = 0;
  for (size_t i = 0; i < _roots.size(); ++i) {
    const uint32_t entry = _roots[i];
    if (entry & kTimerTag) {
      if (_timerGroups[entry & ~kTimerTag].live > 0) _roots[out++] = entry;
      continue;
    }
    const TweenCore& c = At(entry);
    if (Alive(c) && c.parent == kNoTweenSlot) _roots[out++] = entry;
  }
  _roots.resize(out);
  Release();
}

void TweenManager::OnShutdown() {
  // Shutdown marks and ends everything without running OnKill or the pending timer callbacks.
  for (auto& c : _cores)
    if (Alive(*c)) MarkKilled(*c);
  for (uint32_t i = 0; i < _timers.size(); ++i)
    if (_timers[i].alive) EndTimer(i, false);
  _roots.clear();
}

void TweenManager::Advance(TweenCore& c, double delta) {
  // The first phase only applies position 0, or nothing when there is a delay; the frame's delta
  // is dropped, so time counts from the next phase.
  if (c.fresh) {
    c.fresh = false;
    if (c.delay <= 0) {
      c.delayDone = true;
      MoveTo(c, 0, false);
    }
    return;
  }
  if (!c.delayDone) {
    c.delayElapsed += delta;
    if (c.delayElapsed < c.delay - kEps) return;
    // The part of the frame beyond the delay is played at once: a delay of 0.1 with steps of 0.04
    // ends at 0.12 and passes on 0.02.
    delta = std::max(0.0, c.delayElapsed - c.delay);
    c.delayDone = true;
  }
  MoveTo(c, c.position + delta, false);
}

void TweenManager::Release() {
  for (size_t i = 0; i < _pendingRelease.size(); ++i) {
    TweenCore& c = At(_pendingRelease[i]);
    if (!c.inUse) continue;
    c.Reset();
    c.inUse = false;
    _free.push_back(c.slot);
  }
  _pendingRelease.clear();
  // A group whose timers all ended has left the roots (this phase compacted it out): it and
  // its timers go back to the pools.
  for (uint32_t group : _pendingGroupRelease) {
    TimerGroup& g = _timerGroups[group];
    for (uint32_t index = g.first; index != kNoTimer; index = _timers[index].next) {
      // Timers ended without firing still hold their callback, so its captures are let go here.
      _timers[index].callback = nullptr;
      _freeTimers.push_back(index);
    }
    g.first = g.last = kNoTimer;
    _freeTimerGroups.push_back(group);
  }
  _pendingGroupRelease.clear();
}

// --- playhead ---------------------------------------------------------------------------------

bool TweenManager::Fire(TweenCore& c, std::function<void()>& callback) {
  // Run it moved out of its slot: the callback may replace itself, and a re-entrant move of the
  // same tween then finds the slot empty instead of recursing.
  if (!callback) return Alive(c);
  std::function<void()> running = std::move(callback);
  callback = nullptr;
  running();
  // Put back for the next loop unless the callback set a new one. The reference still holds: cores
  // are held by pointer and a started sequence takes no more items.
  if (!callback) callback = std::move(running);
  return Alive(c);
}

bool TweenManager::Startup(TweenCore& c, bool silent) {
  if (c.started) return true;
  if (c.isSequence) {
    c.started = true;
    // Sweeps hold indices and references into items, so the list must not change from here on.
    c.locked = true;
  } else if (!c.CaptureStart()) {
    KillCore(c, true);
    return false;
  }
  // A tween started silently does not report OnStart later, because started is already set.
  return silent || Fire(c, c.onStart);
}

bool TweenManager::MoveTo(TweenCore& c, double to, bool silent) {
  return c.isSequence ? MoveSequence(c, to, silent) : MoveTweener(c, to, silent);
}

void TweenManager::Finish(TweenCore& c, bool silent) {
  // Set before OnComplete, so a callback that completes this tween again finds nothing left to do.
  c.complete = true;
  if (!silent && !Fire(c, c.onComplete)) return;
  // A child stays alive after completing, because its sequence may rewind it for another loop.
  if (c.parent == kNoTweenSlot && c.autoKill) KillCore(c, false);
}

bool TweenManager::MoveTweener(TweenCore& c, double to, bool silent) {
  if (!c.started && !Startup(c, silent)) return false;
  const double full = c.FullDuration();
  to = std::clamp(to, 0.0, full);
  if (full - to <= kEps) to = full;
  const double from = c.position;
  c.position = to;
  int loopsDone = -1;
  if (!c.ApplyAt(to, &loopsDone)) {
    KillCore(c, true);
    return false;
  }
  // An update callback may change the loops: count them again after it.
  const bool updating = !silent && c.onUpdate;
  // Even without OnUpdate, the setter run by ApplyAt may have killed this tween.
  if (!silent && (updating ? !Fire(c, c.onUpdate) : !Alive(c))) return false;
  const int done = (updating || loopsDone < 0) ? c.LoopsCompletedAt(to) : loopsDone;
  if (to < from) {
    // Moving back lowers the count without step callbacks and clears complete, so a later forward
    // move can finish again.
    c.completedLoops = done;
    c.complete = false;
    return true;
  }
  // One move may cross several loops: with 0.1 s loops, going from 0.05 to 0.35 fires
  // OnStepComplete three times.
  while (c.completedLoops < done) {
    ++c.completedLoops;
    if (!silent && !Fire(c, c.onStepComplete)) return false;
  }
  if (!c.complete && c.EffectiveLoops() > 0 && to >= full) {
    Finish(c, silent);
    return Alive(c);
  }
  return true;
}

bool TweenManager::MoveSequence(TweenCore& s, double to, bool silent) {
  if (!s.started && !Startup(s, silent)) return false;
  // Loops without length would never advance SweepForward, and an endless count would spin there
  // for ever, so the items run once whatever the loop count.
  if (s.duration <= kEps) {
    // Everything of an empty or instant sequence happens at its start.
    if (s.complete) return true;
    if (!SweepLocal(s, 0, 0, true, silent)) return false;
    s.position = 0;
    s.completedLoops = 1;
    if (!silent && !Fire(s, s.onStepComplete)) return false;
    Finish(s, silent);
    return Alive(s);
  }
  const double full = s.FullDuration();
  to = std::clamp(to, 0.0, full);
  if (full - to <= kEps) to = full;
  // An equal position counts as forward, so the first move to 0 runs the items placed at time 0.
  return to >= s.position ? SweepForward(s, to, silent) : SweepBackward(s, to, silent);
}

bool TweenManager::SweepForward(TweenCore& s, double to, bool silent) {
  const double d = s.duration;
  for (;;) {
    // One pass per loop: with 1 s loops, a move from 0.8 to 2.3 sweeps 0.8 to 1, then 0 to 1, then
    // 0 to 0.3.
    const double loopStart = s.completedLoops * d;
    const double localFrom = std::clamp(s.position - loopStart, 0.0, d);
    double localTo = std::min(to - loopStart, d);
    if (d - localTo <= kEps) localTo = d;
    // A backward Yoyo loop mirrors local time: with d = 1, playing 0.2 to 0.5 sweeps the items
    // from 0.8 down to 0.5.
    const bool reversed = s.loopType == LoopType::Yoyo && (s.completedLoops % 2) == 1;
    // Used up by one sweep. Otherwise an item exactly at the start belongs to the sweep that ended
    // there and would fire twice.
    const bool includeStart = s.sweepFromStart;
    s.sweepFromStart = false;
    // Callbacks only, none of them due by localTo (SweepLocal's own test): nothing to sweep.
    const bool quiet = !reversed && !s.hasChildTweens && localTo >= localFrom && localTo + kEps < s.firstCallbackTime;
    const bool ok = quiet || (reversed ? SweepLocal(s, d - localFrom, d - localTo, includeStart, silent)
                                       : SweepLocal(s, localFrom, localTo, includeStart, silent));
    if (!ok) return false;
    s.position = loopStart + localTo;
    if (localTo < d) return true;
    ++s.completedLoops;
    if (!silent && !Fire(s, s.onStepComplete)) return false;
    if (s.loops >= 0 && s.completedLoops >= s.loops) {
      Finish(s, silent);
      return Alive(s);
    }
    // Children go back to their start values silently, and items at time 0 become due again. Yoyo
    // skips this, since its next loop begins where this one ended.
    if (s.loopType != LoopType::Yoyo) {
      if (!SnapChildren(s, false)) return false;
      s.sweepFromStart = true;
    }
  }
}

bool TweenManager::SweepBackward(TweenCore& s, double to, bool silent) {
  const double d = s.duration;
  // Rewinding reopens a completed sequence. OnStepComplete is not fired on this way back, though
  // item callbacks crossed are, unless the move is silent.
  s.complete = false;
  s.sweepFromStart = false;
  for (;;) {
    double loopStart = s.completedLoops * d;
    // At the start of a loop, step into the one before and stand at its end; outside Yoyo the
    // children must first be put at their end values to be played back.
    if (s.position - loopStart <= kEps && s.completedLoops > 0) {
      --s.completedLoops;
      loopStart -= d;
      if (s.loopType != LoopType::Yoyo && !SnapChildren(s, true)) return false;
      s.position = loopStart + d;
    }
    const double localFrom = s.position - loopStart;
    const double localTo = std::max(to - loopStart, 0.0);
    const bool reversed = s.loopType == LoopType::Yoyo && (s.completedLoops % 2) == 1;
    const bool ok = reversed ? SweepLocal(s, d - localFrom, d - localTo, false, silent)
                             : SweepLocal(s, localFrom, localTo, false, silent);
    if (!ok) return false;
    s.position = loopStart + localTo;
    if (to >= s.position - kEps || s.completedLoops == 0) {
      s.position = std::max(to, 0.0);
      // Back at zero, the items at the start become due again for the next forward sweep.
      s.sweepFromStart = s.position <= 0;
      return true;
    }
  }
}

TweenManager::Scratch& TweenManager::AcquireScratch() {
  if (static_cast<int>(_scratch.size()) <= _scratchDepth) _scratch.emplace_back();
  // A nested sequence sweeps while the outer one still walks its list, so each depth takes its
  // own; the matching ReleaseScratch must follow.
  Scratch& list = _scratch[static_cast<size_t>(_scratchDepth++)];
  list.clear();
  return list;
}

bool TweenManager::SweepLocal(TweenCore& s, double a, double b, bool includeA, bool silent) {
  // Items are first collected and sorted by time, then run, since the order they were added in
  // need not be time order.
  const bool forward = b >= a;
  Scratch& list = AcquireScratch();
  for (uint32_t i = 0; i < s.items.size(); ++i) {
    const SequenceItem& item = s.items[i];
    if (!item.child.serial) {
      const double t = item.time;
      // The window leaves out a and includes b: sweeps from 0 to 0.5 and 0.5 to 1 run a callback
      // at 0.5 once, in the first. includeA adds the starting edge.
      const bool hit = forward ? ((t > a + kEps || (includeA && t >= a - kEps)) && t <= b + kEps)
                               : ((t < a - kEps || (includeA && t <= a + kEps)) && t >= b - kEps);
      if (hit) list.emplace_back(t, i);
      continue;
    }
    const TweenCore* child = ResolveChild(item);
    if (!child) continue;
    const double windowStart = item.time + child->delay;
    const double full = child->FullDuration();
    const double p = b - windowStart;
    if (!child->started && p < -kEps) continue;
    if (child->started && std::clamp(p, 0.0, full) == child->position) continue;
    // A child sorts by where it stops in this sweep. One playing from 0.2 to 0.6 gets 0.6 in a
    // sweep from 0 to 1, so a callback at 0.4 runs before it moves.
    list.emplace_back(forward ? std::min(windowStart + full, b) : std::max(windowStart, b), i);
  }
  if (forward) {
    // Equal times fall back to the item index, so they run in the order added, and in reverse when
    // sweeping back.
    std::sort(list.begin(), list.end());
  } else {
    std::sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x > y; });
  }
  bool ok = true;
  for (size_t n = 0; n < list.size() && ok; ++n) {
    SequenceItem& item = s.items[list[n].second];
    if (!item.child.serial) {
      if (!silent) ok = Fire(s, item.callback);
      continue;
    }
    // Resolved again, because a callback earlier in this sweep may have killed the child.
    TweenCore* child = ResolveChild(item);
    if (!child) continue;
    if (!child->TargetAlive()) {
      KillCore(*child, true);
      continue;
    }
    const double p = std::clamp(b - item.time - child->delay, 0.0, child->FullDuration());
    MoveTo(*child, p, silent);
    // The death of a child does not stop the sweep; that of the sequence does. The loop then ends
    // through ok, so the scratch list is still released.
    ok = Alive(s);
  }
  ReleaseScratch();
  return ok;
}

bool TweenManager::SnapChildren(TweenCore& s, bool toEnd) {
  const size_t count = s.items.size();
  for (size_t n = 0; n < count; ++n) {
    // Rewinding goes through the items in reverse, so when several children write the same value,
    // the first one added writes last and its start value stands.
    SequenceItem& item = s.items[toEnd ? n : count - 1 - n];
    TweenCore* child = ResolveChild(item);
    // A child that has not started has captured no start values and written nothing to undo.
    if (!child || !child->started) continue;
    MoveTo(*child, toEnd ? child->FullDuration() : 0.0, true);
    if (!Alive(s)) return false;
  }
  return true;
}

// --- control ----------------------------------------------------------------------------------

void TweenManager::MarkKilled(TweenCore& c) {
  if (!Alive(c)) return;
  c.killed = true;
  c.playing = false;
  _pendingRelease.push_back(c.slot);
  // Children die with their sequence, without their OnKill.
  for (const SequenceItem& item : c.items)
    if (TweenCore* child = ResolveChild(item)) MarkKilled(*child);
}

void TweenManager::KillCore(TweenCore& c, bool quietly) {
  if (!Alive(c)) return;
  // Marked first, so OnKill sees a dead tween and cannot kill it a second time.
  MarkKilled(c);
  if (!quietly) Fire(c, c.onKill);
}

void TweenManager::CompleteCore(TweenCore& c) {
  if (!Alive(c) || c.parent != kNoTweenSlot || c.complete) return;
  c.fresh = false;
  c.delayDone = true;
  // An endless tween completes at the end of the loop it is in.
  if (c.loops < 0) c.loops = c.completedLoops + 1;
  // An endless tween with 3 finished loops now has loops = 4 and jumps to 4 durations.
  MoveTo(c, c.FullDuration(), false);
}

void TweenManager::Kill(TweenId id, bool complete) {
  TweenCore* c = Resolve(id);
  if (!c) return;
  if (c->parent != kNoTweenSlot) {
    // The item stays in the sequence, whose length does not change; sweeps skip it because its id
    // no longer resolves.
    MarkKilled(*c);
    return;
  }
  if (complete) CompleteCore(*c);
  // Does nothing when completion has already killed the tween, so OnKill runs once.
  KillCore(*c, false);
}

void TweenManager::Complete(TweenId id) {
  if (TweenCore* c = Resolve(id)) CompleteCore(*c);
}

void TweenManager::Restart(TweenId id) {
  TweenCore* c = Resolve(id);
  if (!c || c->parent != kNoTweenSlot) return;
  if (c->started) {
    if (c->isSequence) {
      if (!SnapChildren(*c, false)) return;
    } else if (!c->ApplyAt(0)) {
      KillCore(*c, true);
      return;
    }
  }
  // The timeline returns to its initial state, but started stays set: the start values captured
  // first are kept and OnStart does not run again.
  c->complete = false;
  c->completedLoops = 0;
  c->position = 0;
  c->sweepFromStart = true;
  c->playing = true;
  c->fresh = true;
  c->delayDone = false;
  c->delayElapsed = 0;
}

void TweenManager::SetPlaying(TweenId id, bool playing) {
  TweenCore* c = Resolve(id);
  if (c && c->parent == kNoTweenSlot) c->playing = playing;
}

TweenCore* TweenManager::ResolveSequenceForEdit(TweenId id) {
  TweenCore* s = Resolve(id);
  if (!s) return nullptr;
  if (!s->isSequence) return nullptr;
  if (s->locked) {
    Log::Error("[Tween] A sequence that has started or is nested takes no more items");
    return nullptr;
  }
  return s;
}

bool TweenManager::AddToSequence(TweenId sequence, double time, TweenId childId) {
  TweenCore* s = ResolveSequenceForEdit(sequence);
  if (!s) return false;
  TweenCore* child = Resolve(childId);
  if (!child) {
    Log::Warning("[Tween] A dead tween cannot be added to a sequence");
    return false;
  }
  // Refusing itself and locked sequences also rules out cycles, since a nested sequence can no
  // longer take its own parent.
  if (child == s || child->parent != kNoTweenSlot || !child->fresh) {
    Log::Error("[Tween] Only a tween that has not started and belongs to no sequence can be added to one");
    return false;
  }
  // An endless child would give the sequence an infinite length.
  if (child->loops < 0) {
    Log::Warning("[Tween] An endless tween inside a sequence plays one loop");
    child->loops = 1;
  }
  time = std::max(0.0, time);
  child->parent = s->slot;
  child->fresh = false;
  child->playing = true;
  child->locked = true;
  s->items.push_back(SequenceItem{time, childId, {}});
  s->hasChildTweens = true;
  // An item at 0.5 with a delay of 0.1 and two 0.3 s loops ends at 1.2.
  s->duration = std::max(s->duration, time + child->delay + child->FullDuration());
  s->lastItemTime = time;
  return true;
}

bool TweenManager::AddCallback(TweenId sequence, double time, std::function<void()> callback) {
  TweenCore* s = ResolveSequenceForEdit(sequence);
  if (!s || !callback) return false;
  time = std::max(0.0, time);
  s->items.push_back(SequenceItem{time, {}, std::move(callback)});
  // Kept as the minimum, so Coast can rule out callbacks with one comparison. lastItemTime is left
  // alone: a later Join still aligns with the last tween added.
  s->firstCallbackTime = std::min(s->firstCallbackTime, time);
  s->duration = std::max(s->duration, time);
  return true;
}

void TweenManager::AddInterval(TweenId sequence, double seconds, bool prepend) {
  TweenCore* s = ResolveSequenceForEdit(sequence);
  if (!s || !(seconds > 0)) return;
  if (prepend) {
    for (SequenceItem& item : s->items) item.time += seconds;
    s->lastItemTime += seconds;
    // Moved along with the items, or Coast would stop too early; without callbacks it stays
    // infinite.
    s->firstCallbackTime += seconds;
  }
  s->duration += seconds;
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  const ObjectId id = target->Id();
  int killed = 0;
  // Fixed before callbacks run, so records they add beyond this count are not visited.
  const size_t count = _cores.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore& c = At(static_cast<uint32_t>(i));
    if (!Alive(c) || c.target != id) continue;
    ++killed;
    Kill(TweenId{c.slot, c.serial}, complete);
  }
  const size_t timers = _timers.size();
  for (uint32_t i = 0; i < timers; ++i) {
    if (!_timers[i].alive || _timers[i].target != id) continue;
    // A timer whose target is already gone is dropped uncounted and without its call, even when
    // completion is asked for.
    if (TargetGone(_timers[i])) {
      EndTimer(i, false);
      continue;
    }
    ++killed;
    EndTimer(i, complete);
  }
  return killed;
}

int TweenManager::KillAll(bool complete) {
  int killed = 0;
  const size_t count = _roots.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t entry = _roots[i];
    if (entry & kTimerTag) {
      // The timers there are now, read afresh by index: a completed timer's callback may add
      // timers, which this call leaves alone.
      const TimerGroup& g = _timerGroups[entry & ~kTimerTag];
      const uint32_t last = g.last;
      for (uint32_t index = g.first; index != kNoTimer; index = index == last ? kNoTimer : _timers[index].next) {
        if (!_timers[index].alive) continue;
        if (TargetGone(_timers[index])) {
          EndTimer(index, false);
          continue;
        }
        ++killed;
        EndTimer(index, complete);
      }
      continue;
    }
    TweenCore& c = At(entry);
    if (!Alive(c) || c.parent != kNoTweenSlot) continue;
    // A sequence counts as one; its children go with it.
    ++killed;
    Kill(TweenId{c.slot, c.serial}, complete);
  }
  return killed;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (uint32_t entry : _roots) {
    if (entry & kTimerTag) {
      // Timers with a dead target can linger in the chain until their group is walked, so they are
      // left out here.
      for (uint32_t index = _timerGroups[entry & ~kTimerTag].first; index != kNoTimer; index = _timers[index].next)
        n += _timers[index].alive && !TargetGone(_timers[index]);
      continue;
    }
    const TweenCore& c = *_cores[entry];
    n += Alive(c) && c.parent == kNoTweenSlot;
  }
  return n;
}

}  // namespace platform

#pragma once
// The engine module that runs every tween and sequence of one engine, in the tween phase of the
// frame (after routines resume, before OnLateUpdate).
//
// Timing rule: a tween is first seen by the tween phase of the frame it is created in (when it is
// created before or during that phase; one created later, in OnLateUpdate, by the next frame's).
// That phase captures its start values and applies t = 0 without advancing it; from the next
// frame on it advances by each frame's delta: game time (scaled by the time scale, so a time
// scale of 0 freezes it) or, with SetUpdate(true), real time. A delay counts from that next frame
// too; the start values are captured when the delay has run out. A tween of zero duration
// completes in the phase that starts it.
//
// Records are pooled: once the pool is warm, creating a tween takes a record from it and
// advancing tweens allocates nothing. Killed records return to the pool at the end of the tween
// phase, so a record is never reused while a callback of its tween may still be running.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TweenCore.h"

namespace platform {

class TweenManager final : public EngineModule {
public:
  static constexpr ModuleOrder kOrder = ModuleOrder::Tweens;
  explicit TweenManager(Engine& engine);
  ~TweenManager() override;

  // The current engine's manager, created on first use.
  static TweenManager& Get();
  // The current engine's manager if it exists, without creating one.
  static TweenManager* Current();

  // A fresh pooled record (playing, default settings), registered to run as a top-level tween.
  TweenId Create(TweenCore*& core);
  // The live record an id names, or null.
  TweenCore* Resolve(TweenId id);

  void Kill(TweenId id, bool complete);
  void Complete(TweenId id);
  void Restart(TweenId id);
  void SetPlaying(TweenId id, bool playing);
  // Moves `child` (a tween not yet started, not in a sequence) into `sequence` at `time`.
  bool AddToSequence(TweenId sequence, double time, TweenId child);
  bool AddCallback(TweenId sequence, double time, std::function<void()> callback);
  void AddInterval(TweenId sequence, double seconds, bool prepend);

  // A timer: `callback` runs once `seconds` of game time have passed, the same frame and at the
  // same place in the tween phase as it would in a sequence holding only it (NewSequence()
  // .InsertCallback(seconds, callback).SetTarget(target)), without the record of a sequence. It
  // dies quietly with its target; KillTweensOf(target) and KillAll count it (completing it runs
  // its callback). It has no handle.
  void AddTimer(double seconds, const Object* target, std::function<void()> callback);

  // Tweens and sequences whose target is `target`, nested ones included; returns how many died.
  int KillTweensOf(const Object* target, bool complete = false);
  int KillAll(bool complete = false);
  // Live top-level tweens and sequences.
  int ActiveCount() const;

  void OnTweenPhase() override;
  void OnShutdown() override;

private:
  TweenCore& At(uint32_t slot) { return *_cores[slot]; }
  bool Alive(const TweenCore& c) const { return c.inUse && !c.killed; }
  TweenCore* ResolveChild(const SequenceItem& item);
  TweenCore* ResolveSequenceForEdit(TweenId id);

  void Advance(TweenCore& c, double delta);
  // A started sequence of callbacks only, in its first loop, whose playhead moves forward by
  // `delta` and stays short of its first callback and of the loop's end: nothing happens but the
  // move, which this makes (true) without the sweep. A bullet's lifetime sequence spends all but
  // its last frame here.
  bool Coast(TweenCore& c, double delta);
  // Moves the playhead of a tween or sequence to `to` (clamped), applies values and fires the
  // callbacks crossed. False when `c` died on the way.
  bool MoveTo(TweenCore& c, double to, bool silent);
  bool MoveTweener(TweenCore& c, double to, bool silent);
  bool MoveSequence(TweenCore& s, double to, bool silent);
  bool SweepForward(TweenCore& s, double to, bool silent);
  bool SweepBackward(TweenCore& s, double to, bool silent);
  // Moves the sequence's local time (inside one loop) from `a` to `b`: children and callbacks
  // between them, in time order.
  bool SweepLocal(TweenCore& s, double a, double b, bool includeA, bool silent);
  // Puts every started child back at its start (or end) without callbacks.
  bool SnapChildren(TweenCore& s, bool toEnd);
  bool Fire(TweenCore& c, std::function<void()>& callback);
  bool Startup(TweenCore& c, bool silent);
  void Finish(TweenCore& c, bool silent);
  void CompleteCore(TweenCore& c);
  void KillCore(TweenCore& c, bool quietly);
  void MarkKilled(TweenCore& c);
  void Release();

  // Timers sit in _roots by runs: each run of timers added one after another before the tween
  // phase first sees them is one group, an entry of its index with this bit set. Its timers
  // share the playhead (they start in the same phase and move by the same deltas), so a phase
  // in which none of them is due moves one number; the group then walks its timers in the
  // order they were added, as the phase would have walked them one by one.
  static constexpr uint32_t kTimerTag = 0x80000000u;
  static constexpr uint32_t kNoTimer = 0xffffffffu;
  struct Timer {
    double time = 0;
    ObjectId target;
    bool alive = false;
    uint32_t group = 0;
    uint32_t next = kNoTimer;  // the group's next timer, in the order they were added
    std::function<void()> callback;
  };
  struct TimerGroup {
    double position = 0;
    double soonest = 0;  // the least time of its live timers, as of the last phase that walked them
    bool fresh = true;   // not yet seen by a tween phase
    uint32_t live = 0;
    uint32_t first = kNoTimer, last = kNoTimer;
  };
  // One tween phase of a group: its first starts it, later ones move it by `delta` and end the
  // timers whose time has come (and those whose target is gone).
  void RunTimerGroup(uint32_t group, double delta);
  // Runs a live timer's callback (when `fire`) and lets it die.
  void EndTimer(uint32_t index, bool fire);
  // A live timer whose target is gone counts as ended.
  bool TargetGone(const Timer& t) const { return t.target.index != 0 && !Object::IsAlive(t.target); }

  using Scratch = std::vector<std::pair<double, uint32_t>>;
  Scratch& AcquireScratch();
  void ReleaseScratch() { --_scratchDepth; }

  Engine& _engine;
  std::vector<std::unique_ptr<TweenCore>> _cores;
  std::vector<uint32_t> _free;
  std::vector<uint32_t> _roots;  // top-level tweens in creation order (may hold dead entries)
  std::vector<uint32_t> _pendingRelease;
  std::vector<Timer> _timers;
  std::vector<uint32_t> _freeTimers;
  std::vector<TimerGroup> _timerGroups;
  std::vector<uint32_t> _freeTimerGroups;
  std::vector<uint32_t> _pendingGroupRelease;
  std::deque<Scratch> _scratch;  // a deque: nested sweeps keep their lists in place
  int _scratchDepth = 0;
};

}  // namespace platform

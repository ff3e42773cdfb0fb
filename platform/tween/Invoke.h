#pragma once
// Invoke: the one way to call a function later. The call belongs to an owner and dies with it;
// it waits game time (scaled, so a time scale of 0 holds it) or real time.
//
//   Invoke(*this, 0.05f, [this] { ResolveRelease(); });
//   _save = Invoke(*this, 2.0f, [] { Save(); }, {.phase = InvokePhase::Routines});
//   _save.Kill();
//
// Where in the frame the call runs is part of a replay (the order of the changes it makes), so
// each call says it:
//  - InvokePhase::Tweens (the default) runs it in the tween phase, among the tweens, in the order
//    the calls and tweens were made. It waits from the frame after the one it is made in, as a
//    tween's delay does (see TweenManager.h); the owner may be any object, and the call dies when
//    the owner is destroyed (or its tweens are killed: KillTweensOf(owner)).
//  - InvokePhase::Routines runs it when routines resume, as a routine of the owner waiting the
//    delay: the owner is a component, and the call dies when that component is disabled or
//    destroyed, or stops its routines.
// A delay of 0 or less is never called inside Invoke: a tween-phase call runs in the first tween
// phase that sees it (this frame's, when made before it), a routine-phase one in the next frame.
//
// A game-time tween-phase call that no one will kill by itself may go without a handle
// ({.handle = false}): it runs in the same frame and at the same place in the phase, and dies
// with its owner and with KillTweensOf(owner), at a fraction of the cost (no tween record; calls
// made one after another share one playhead). The Invocation returned is then empty. A pooled
// object that fires thousands a second (a bullet's flight time) uses this.

#include <cstdint>
#include <functional>

#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {

class Object;

enum class InvokeClock : uint8_t { Game, Real };
enum class InvokePhase : uint8_t { Tweens, Routines };

struct InvokeOptions {
  InvokeClock clock = InvokeClock::Game;
  InvokePhase phase = InvokePhase::Tweens;
  bool handle = true;
};

// A pending call; an empty one (made by default) is never pending.
class Invocation {
public:
  Invocation() = default;
  // Not killed, its owner still there, and its call not yet returned.
  bool IsPending() const;
  // Drops the call (nothing when it has run or died already).
  void Kill();

private:
  friend Invocation Invoke(Object& owner, float delay, std::function<void()> call, InvokeOptions options);
  Tween _tween;
  RoutineHandle _routine;
};

Invocation Invoke(Object& owner, float delay, std::function<void()> call, InvokeOptions options = {});

}  // namespace platform

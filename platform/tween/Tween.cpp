/*
 * Implements the handle shared by tweens and sequences. A handle holds only an id, and each call
 * looks the tween up again in the current manager, so a handle may outlive its tween: setters then
 * change nothing and queries return false or zero. Setters write straight into the tween's core
 * and return the handle for chaining, while Kill, Complete, Pause, Play and Restart are left to
 * the manager.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/base/AnimationCurve.h"
#include "platform/base/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"

namespace platform {
namespace {

// Uses Current rather than Get, so asking about a tween does not create a manager.
TweenCore* Find(TweenId id) {
  TweenManager* m = TweenManager::Current();
  return m ? m->Resolve(id) : nullptr;
}

// Timing settings of a nested tween would leave its sequence's layout behind.
TweenCore* FindForTiming(TweenId id) {
  TweenCore* c = Find(id);
  if (c && c->parent != kNoTweenSlot) {
    Log::Warning("[Tween] The delay and loops of a tween inside a sequence are fixed when it is added");
    return nullptr;
  }
  // Null for a missing tween as well as a nested one, so callers need one check; only the nested
  // case is logged.
  return c;
}

}  // namespace

template <class Self>
Self TweenHandle<Self>::SetEase(Ease ease) const {
  // Custom needs a curve to evaluate; without one stored earlier the tween falls back to Linear.
  if (TweenCore* c = Find(_id)) c->ease = (ease == Ease::Custom && c->curve.Length() == 0) ? Ease::Linear : ease;
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetEase(const AnimationCurve& curve) const {
  if (TweenCore* c = Find(_id)) {
    if (curve.Length() == 0) {
      Log::Warning("[Tween] An empty ease curve was given; the tween eases linearly");
      c->ease = Ease::Linear;
    } else {
      // The curve is copied into the tween, so the caller's may change or go away afterwards.
      c->curve = curve;
      c->ease = Ease::Custom;
    }
  }
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetDelay(float seconds) const {
  // A delay that has already run out can't be changed. Negative and NaN values become 0.
  if (TweenCore* c = FindForTiming(_id); c && !c->delayDone) c->delay = seconds > 0 ? seconds : 0;
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetLoops(int count, LoopType type) const {
  if (TweenCore* c = FindForTiming(_id)) {
    // Any negative count is stored as -1, and 0 is raised to 1, so a stored count is never 0.
    c->loops = count < 0 ? -1 : std::max(count, 1);
    c->loopType = type;
  }
  return Me();
}

// Goes through Find, not FindForTiming, so unlike delay and loops this setting is also accepted on
// a nested tween.
template <class Self>
Self TweenHandle<Self>::SetRelative(bool relative) const {
  if (TweenCore* c = Find(_id)) c->relative = relative;
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetUpdate(bool realtime) const {
  if (TweenCore* c = Find(_id)) c->realtime = realtime;
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetTarget(Object* target) const {
  // Stored as an id, not a pointer, so the tween holds no dangling pointer when the target is
  // destroyed. Null clears the target.
  if (TweenCore* c = Find(_id)) c->target = target ? target->Id() : ObjectId{};
  return Me();
}

template <class Self>
Self TweenHandle<Self>::SetAutoKill(bool autoKill) const {
  if (TweenCore* c = Find(_id)) c->autoKill = autoKill;
  return Me();
}

// This and the callback setters below keep one callback per event: a second call replaces the
// first.
template <class Self>
Self TweenHandle<Self>::OnStart(std::function<void()> callback) const {
  if (TweenCore* c = Find(_id)) c->onStart = std::move(callback);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::OnUpdate(std::function<void()> callback) const {
  if (TweenCore* c = Find(_id)) c->onUpdate = std::move(callback);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::OnStepComplete(std::function<void()> callback) const {
  if (TweenCore* c = Find(_id)) c->onStepComplete = std::move(callback);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::OnComplete(std::function<void()> callback) const {
  if (TweenCore* c = Find(_id)) c->onComplete = std::move(callback);
  return Me();
}

template <class Self>
Self TweenHandle<Self>::OnKill(std::function<void()> callback) const {
  if (TweenCore* c = Find(_id)) c->onKill = std::move(callback);
  return Me();
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
  if (TweenManager* m = TweenManager::Current()) m->Kill(_id, complete);
}

template <class Self>
void TweenHandle<Self>::Complete() const {
  if (TweenManager* m = TweenManager::Current()) m->Complete(_id);
}

template <class Self>
void TweenHandle<Self>::Pause() const {
  if (TweenManager* m = TweenManager::Current()) m->SetPlaying(_id, false);
}

template <class Self>
void TweenHandle<Self>::Play() const {
  if (TweenManager* m = TweenManager::Current()) m->SetPlaying(_id, true);
}

template <class Self>
void TweenHandle<Self>::Restart() const {
  if (TweenManager* m = TweenManager::Current()) m->Restart(_id);
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
  return Find(_id) != nullptr;
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
  const TweenCore* c = Find(_id);
  // The playing flag alone is not enough; a completed tween counts as not playing whatever the
  // flag says.
  return c && c->playing && !c->complete;
}

template <class Self>
bool TweenHandle<Self>::IsComplete() const {
  const TweenCore* c = Find(_id);
  return c && c->complete;
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
  const TweenCore* c = Find(_id);
  return c ? c->completedLoops : 0;
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
  const TweenCore* c = Find(_id);
  if (!c) return 0;
  // A tween without length has no loops to subtract, so its raw position is returned.
  if (includeLoops || c->duration <= 0) return static_cast<float>(c->position);
  // A completed tween is measured within its last loop, so it reports the full duration instead of
  // 0. With duration 2 and three loops, position 5 after two completed loops gives 5 - 4 = 1; on
  // completion at position 6, loop is 2 and the result is 2.
  const int loop = c->complete ? std::max(c->EffectiveLoops() - 1, 0) : c->completedLoops;
  const double inLoop = c->position - c->duration * loop;
  // Keeps the result within one loop if position and loop count disagree slightly, for example by
  // rounding.
  return static_cast<float>(std::clamp(inLoop, 0.0, c->duration));
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
  const TweenCore* c = Find(_id);
  if (!c) return 0;
  return static_cast<float>(includeLoops ? c->FullDuration() : c->duration);
}

// The member bodies live in this source file, so each handle type must be instantiated here;
// another type deriving from TweenHandle needs its own line or it won't link.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

}  // namespace platform

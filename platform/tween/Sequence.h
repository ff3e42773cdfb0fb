#pragma once
// Sequence: a handle to a timeline of tweens and callbacks, run as one tween. Items are placed
// before the sequence starts (in the frame it is created): Append puts an item at the current
// end, Join at the time of the previous Append or Insert, Insert at a given time (an item placed
// past the end lengthens the sequence, so a later Append goes after it). The timeline is
// linear (an ease on a sequence is ignored); loops Restart or Yoyo it (Incremental acts as
// Restart). Tweens placed in it are driven by it only, and die with it.
//
// When the playhead moves, everything it crosses happens in time order, also when one frame
// covers several items: callbacks run once per crossing, nested tweens reach their end values
// and fire their own callbacks.
//
//   tween::NewSequence().Append(tween::Scale(t, 1.25f, 0.4f)).SetLoops(-1, LoopType::Yoyo);
//   tween::NewSequence().InsertCallback(0.05f, [this] { Resolve(); }).SetTarget(this);

#include <functional>

#include "platform/tween/Tween.h"

namespace platform {

class Sequence : public TweenHandle<Sequence> {
public:
  Sequence() = default;
  explicit Sequence(TweenId id) : TweenHandle(id) {}

  Sequence Append(const Tween& tween) const;
  Sequence Join(const Tween& tween) const;
  Sequence Insert(float atTime, const Tween& tween) const;
  Sequence AppendCallback(std::function<void()> callback) const;
  Sequence InsertCallback(float atTime, std::function<void()> callback) const;
  Sequence AppendInterval(float seconds) const;
  // Moves everything placed so far later by `seconds`.
  Sequence PrependInterval(float seconds) const;

  // A sequence nests in another one as a tween.
  operator Tween() const { return Tween(_id); }
};

extern template class TweenHandle<Sequence>;

}  // namespace platform

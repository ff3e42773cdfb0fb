#pragma once
// Tween: a small value handle to a tween or a sequence run by the TweenManager. It names its
// tween by pool slot and serial number, so it stays safe after the tween died: every method of a
// dead handle does nothing and the queries answer "inactive". Setters return the handle so calls
// chain:  tween::Move(t, end, 0.2f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// Defaults: ease OutQuad, no delay, one loop, game time, auto-kill on completion.
// Loops: a count of -1 loops for ever. Restart starts every loop from the start value, Yoyo plays
// every other loop backwards, Incremental moves every loop on by the change of the first.
//
// Callbacks: OnStart when the tween captures its start values; OnUpdate after every application
// of a value; OnStepComplete at the end of every loop (the last included); OnComplete at the end
// of the last loop; OnKill when it is killed (after OnComplete when it completes). A tween whose
// target dies is dropped quietly: none of its callbacks runs again.
//
// A tween inside a sequence is driven by the sequence only: Pause, Play, Restart and Complete on
// it do nothing (Kill drops it from the sequence), and its delay and loops are fixed when it is
// added; change the sequence instead.

#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace platform {

class Object;
class AnimationCurve;

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

struct TweenId {
  uint32_t slot = 0;
  uint32_t serial = 0;  // 0 never names a tween
  bool operator==(const TweenId&) const = default;
};

template <class Self>
class TweenHandle {
public:
  Self SetEase(Ease ease) const;
  // Ease::Custom driven by a designer curve over normalised time 0..1.
  Self SetEase(const AnimationCurve& curve) const;
  Self SetDelay(float seconds) const;
  Self SetLoops(int count, LoopType type = LoopType::Restart) const;
  // The end value is an offset from the start value captured when the tween starts.
  Self SetRelative(bool relative = true) const;
  // Real (unscaled) time instead of game time.
  Self SetUpdate(bool realtime) const;
  // The object the tween belongs to: the tween dies quietly with it and KillTweensOf finds it.
  Self SetTarget(Object* target) const;
  Self SetAutoKill(bool autoKill) const;
  Self OnStart(std::function<void()> callback) const;
  Self OnUpdate(std::function<void()> callback) const;
  Self OnStepComplete(std::function<void()> callback) const;
  Self OnComplete(std::function<void()> callback) const;
  Self OnKill(std::function<void()> callback) const;

  // With `complete`, the tween first jumps to its end (OnComplete runs), then dies.
  void Kill(bool complete = false) const;
  // Jumps to the end (for endless loops: the end of the current loop) and completes.
  void Complete() const;
  void Pause() const;
  void Play() const;
  // Back to the start values and playing, as if just created.
  void Restart() const;

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  int CompletedLoops() const;
  // Seconds played since the delay ended; with `includeLoops` false, inside the current loop.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all loops (infinity for endless loops).
  float Duration(bool includeLoops = true) const;

  TweenId Id() const { return _id; }
  explicit operator bool() const { return IsActive(); }

protected:
  TweenHandle() = default;
  explicit TweenHandle(TweenId id) : _id(id) {}
  Self Me() const { return static_cast<const Self&>(*this); }

  TweenId _id;
};

class Tween : public TweenHandle<Tween> {
public:
  Tween() = default;
  explicit Tween(TweenId id) : TweenHandle(id) {}
};

extern template class TweenHandle<Tween>;

}  // namespace platform

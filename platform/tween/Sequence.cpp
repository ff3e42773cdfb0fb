/*
 * Builds a sequence's timeline by turning each call into a start time and passing it to the tween
 * manager, which owns the data. Append uses the current duration and Join the time of the last
 * placed item, both read at the moment of the call, so call order decides the layout. Without a
 * live sequence the calls do nothing and still return the handle for chaining.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/TweenManager.h"

namespace platform {
namespace {

TweenCore* Find(TweenId id) {
  TweenManager* m = TweenManager::Current();
  return m ? m->Resolve(id) : nullptr;
}

}  // namespace

Sequence Sequence::Append(const Tween& tween) const {
  if (TweenCore* s = Find(_id)) TweenManager::Get().AddToSequence(_id, s->duration, tween.Id());
  return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
  if (TweenCore* s = Find(_id)) TweenManager::Get().AddToSequence(_id, s->lastItemTime, tween.Id());
  return *this;
}

Sequence Sequence::Insert(float atTime, const Tween& tween) const {
  if (Find(_id)) TweenManager::Get().AddToSequence(_id, atTime, tween.Id());
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
  if (TweenCore* s = Find(_id)) TweenManager::Get().AddCallback(_id, s->duration, std::move(callback));
  return *this;
}

Sequence Sequence::InsertCallback(float atTime, std::function<void()> callback) const {
  if (Find(_id)) TweenManager::Get().AddCallback(_id, atTime, std::move(callback));
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  // The last argument picks the side: false adds the gap at the end, true at the front.
  if (Find(_id)) TweenManager::Get().AddInterval(_id, seconds, false);
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  if (Find(_id)) TweenManager::Get().AddInterval(_id, seconds, true);
  return *this;
}

}  // namespace platform

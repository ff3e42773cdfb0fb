/*
 * The chain advances by callback: PlayStep hands one setting to the AnimationService, whose end
 * callback raises the index and calls PlayStep again. An empty list marks the sequence as
 * finished.
 */
#include "framework/menus/AnimationSequence.h"

#include "framework/menus/AnimationService.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

AnimationSequence::AnimationSequence(platform::UiRect& rt,
                                     std::vector<std::shared_ptr<AnimationSettings>> animationsToPlay)
    : _rt(&rt), _animationsToPlay(std::move(animationsToPlay)) {}

void AnimationSequence::Start() { PlayStep(); }

void AnimationSequence::PlayStep() {
  if (_currentIndex >= static_cast<int>(_animationsToPlay.size())) {
    _animationsToPlay.clear();
    return;
  }
  // Copied, so the setting outlives a Stop that clears the list while Play still uses it.
  const std::shared_ptr<AnimationSettings> step = _animationsToPlay[static_cast<size_t>(_currentIndex)];
  // The end callback holds the sequence: it lives as long as a step is running.
  auto self = shared_from_this();
  AnimationService::Play(_rt.Get(), step, [self] {
    ++self->_currentIndex;
    self->PlayStep();
  });
}

void AnimationSequence::Stop() {
  // Cleared first: an end callback that still arrives finds size 0 and starts nothing.
  _animationsToPlay.clear();
  AnimationService::Stop(_rt.Get());
}

}  // namespace framework::menus

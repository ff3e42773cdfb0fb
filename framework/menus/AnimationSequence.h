#pragma once
// Settings played one after the other on one rectangle through the AnimationService: each step's
// end starts the next; after the last the list is dropped.

#include <memory>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {
class UiRect;
}

namespace framework::menus {

class AnimationSettings;

class AnimationSequence : public std::enable_shared_from_this<AnimationSequence> {
public:
  AnimationSequence(platform::UiRect& rt, std::vector<std::shared_ptr<AnimationSettings>> animationsToPlay);

  // Plays the step at the current index (the first, for a new sequence).
  void Start();
  // Stops the rectangle's animation; the sequence goes no further.
  void Stop();

  int CurrentIndex() const { return _currentIndex; }
  bool Finished() const { return _animationsToPlay.empty(); }

private:
  void PlayStep();

  platform::Ref<platform::UiRect> _rt;
  std::vector<std::shared_ptr<AnimationSettings>> _animationsToPlay;
  int _currentIndex = 0;
};

}  // namespace framework::menus

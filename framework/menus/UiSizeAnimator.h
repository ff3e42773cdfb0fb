#pragma once
// The sprite-mask cover of the screen transitioner: a hole in a coloured frame, shrunk to
// close (size delta `_fullSize` -> 0: the frame covers everything) and grown to open, on real
// time. The frame is `_background`: four images laid edge to edge around the hole's rectangle,
// each reaching far past the screen; `_spriteImage` is the image drawn in the hole's place
// (its sprite is the transitioner's mask sprite; it stays clear unless given a colour).

#include <array>
#include <functional>
#include <string>

#include "platform/base/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace framework::menus {

class UiSizeAnimator : public platform::Component {
public:
  std::array<platform::Ref<platform::Image>, 4> _background;
  platform::Ref<platform::Image> _spriteImage;
  platform::Vec2 _fullSize{0, 0};
  float _closeDuration = 0.5f;
  float _openDuration = 0.5f;

  void Setup(const std::string& sprite, const platform::Color& color, float closeDuration, float openDuration);
  void CloseInstantly();
  // Shrinks the hole from `_fullSize` to nothing along `curve`, then runs `onEnd`.
  void Close(const platform::AnimationCurve& curve, std::function<void()> onEnd);
  // Grows it from nothing to `_fullSize`, then sets it back to nothing, runs `onEnd` and
  // deactivates the object.
  void Open(const platform::AnimationCurve& curve, std::function<void()> onEnd);
  platform::UiRect* UiRect();

private:
  platform::Routine SizeRoutine(platform::AnimationCurve curve, platform::Vec2 from, platform::Vec2 to,
                                float duration, std::function<void()> onEnd, bool opening);

  platform::Ref<platform::UiRect> m_uiRect;
  platform::RoutineHandle _routine;
};

}  // namespace framework::menus

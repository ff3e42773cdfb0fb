#pragma once
// The colour cover of the screen transitioner: an alpha group over a full-screen coloured
// image, faded in to close and out to open, on real time.

#include <functional>

#include "platform/base/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"

namespace framework::menus {

class UiFader : public platform::Component {
public:
  platform::Ref<platform::Image> _background;
  float _closeDuration = 0.5f;
  float _openDuration = 0.5f;

  void Setup(const platform::Color& color, float closeDuration, float openDuration);
  // Covers at once.
  void CloseInstantly();
  // Fades the cover in (alpha 0 -> 1 along `curve`), then runs `onEnd`.
  void Close(const platform::AnimationCurve& curve, std::function<void()> onEnd);
  // Fades it out (1 -> 0), runs `onEnd` and deactivates the object.
  void Open(const platform::AnimationCurve& curve, std::function<void()> onEnd);
  platform::AlphaGroup* AlphaGroup();

private:
  platform::Routine FadeRoutine(platform::AnimationCurve curve, float from, float to, float duration,
                                std::function<void()> onEnd, bool deactivate);

  platform::Ref<platform::AlphaGroup> m_alphaGroup;
  platform::RoutineHandle _routine;
};

}  // namespace framework::menus

#pragma once
// Slides a panel's elements in from the screen sides when the panel is shown: at creation each
// element is moved 1500 canvas units off screen on the side it sits on; each time the panel is
// enabled they slide back one after another, 0.1 s apart.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/tween/Ease.h"

namespace platform {
class UiRect;
}

namespace game::presentation {

class UIElementsAnimationSystem : public platform::Component {
public:
  static constexpr float kOffScreenX = 1500;
  static constexpr float kStagger = 0.1f;

  // Designer-set.
  std::vector<platform::Ref<platform::UiRect>> _uiRectsList;
  platform::Ease _showEasing = platform::Ease::OutBack;
  float _showTime = 1;

  const std::vector<platform::Vec3>& initPos() const { return _initPos; }

private:
  void OnCreate() override;
  void OnEnable() override;
  platform::Routine ShowElements();

  std::vector<platform::Vec3> _initPos;
};

}  // namespace game::presentation

#pragma once
// A flying currency icon: moved from a screen point to its counter's icon over a short time
// along a progress curve, advanced with the physics step; on arrival it reports once and is
// destroyed. A disabled icon never reports its arrival.

#include <functional>

#include "platform/base/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Routine.h"

namespace game::presentation::Menus {

class CurrencyObject : public platform::Component {
public:
  float _moveDuration = 0.15f;
  platform::AnimationCurve _moveCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);

  void Move(platform::Vec3 from, platform::Vec3 to, std::function<void(CurrencyObject&)> onEnd);
  void RemoveNow();

private:
  void OnDisable() override;
  platform::Routine MoveRoutine(platform::Vec3 to);

  std::function<void(CurrencyObject&)> _onEnd;
};

}  // namespace game::presentation::Menus

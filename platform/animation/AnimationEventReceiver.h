#pragma once
// How clip events reach game code: a component on the animator's scene object implements this
// interface and answers the method names it knows.
//
//   class EnemyAnimationCallbackSystem : public Component, public AnimationEventReceiver {
//     bool OnAnimationEvent(std::string_view method, const AnimationEventArgs&) override {
//       if (method != "InvokeAttackEvent") return false;
//       InvokeAttackEvent();
//       return true;
//     }
//   };
//
// The animator offers each event to every enabled receiver on its object, in component order;
// every receiver that answers true has handled it. An event nobody handles is logged as a
// warning.

#include <string_view>

#include "platform/animation/AnimationClip.h"

namespace platform {

class AnimationEventReceiver {
public:
  virtual ~AnimationEventReceiver() = default;
  // True when `method` is one of this receiver's and it ran.
  virtual bool OnAnimationEvent(std::string_view method, const AnimationEventArgs& args) = 0;
};

}  // namespace platform

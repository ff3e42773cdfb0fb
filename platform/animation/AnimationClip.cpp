/*
 * Adds events to a clip so that they stay in time order.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace platform {

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName, AnimationEventArgs args) {
  AnimationEvent e{time, std::move(functionName), std::move(args)};
  // Equal times go in after those present, so ties fire in adding order.
  auto at = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const AnimationEvent& other) { return t < other.time; });
  events.insert(at, std::move(e));
  return *this;
}

}  // namespace platform

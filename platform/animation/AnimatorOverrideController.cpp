/*
 * Keeps clip names paired with their replacements in a small list searched by exact name, with at
 * most one entry per name because Set looks before it adds.
 */
#include "platform/animation/AnimatorOverrideController.h"

#include <algorithm>

namespace platform {

void AnimatorOverrideController::Set(std::string_view originalClip, std::shared_ptr<const AnimationClip> clip) {
  auto it = std::find_if(_overrides.begin(), _overrides.end(), [&](const auto& o) { return o.first == originalClip; });
  if (!clip) {
    if (it != _overrides.end()) _overrides.erase(it);
    return;
  }
  if (it != _overrides.end()) it->second = std::move(clip);
  else _overrides.emplace_back(std::string(originalClip), std::move(clip));
}

// The result points into the vector, so it holds only until the next Set that adds or removes an
// entry.
const std::shared_ptr<const AnimationClip>* AnimatorOverrideController::Find(std::string_view originalClip) const {
  for (const auto& o : _overrides)
    if (o.first == originalClip) return &o.second;
  return nullptr;
}

}  // namespace platform

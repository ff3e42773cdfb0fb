#pragma once
// An override set: clips that replace the clips of a controller by name. The states, their
// transitions and the parameters stay those of the controller; only what the states play
// (length, looping, events) changes.
//
//   auto rifle = std::make_shared<AnimatorOverrideController>();
//   rifle->Set("Pistol_shoot", rifleShootClip);
//   animator.SetOverrides(rifle);

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace platform {

class AnimatorOverrideController {
public:
  AnimatorOverrideController() = default;
  explicit AnimatorOverrideController(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }

  // Replaces the clip named `originalClip` by `clip` (null removes the override).
  void Set(std::string_view originalClip, std::shared_ptr<const AnimationClip> clip);
  // The replacement for the clip named `originalClip`, or null.
  const std::shared_ptr<const AnimationClip>* Find(std::string_view originalClip) const;
  int Count() const { return static_cast<int>(_overrides.size()); }

private:
  std::string _name = "AnimatorOverrideController";
  std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> _overrides;
};

}  // namespace platform

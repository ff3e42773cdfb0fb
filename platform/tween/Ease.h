#pragma once
// The project's one set of easing functions. Each maps normalised time t in [0, 1] to a blend
// ratio; every ease gives exactly 0 at t = 0 and exactly 1 at t = 1 (Back and Elastic overshoot
// in between). Input outside [0, 1] is clamped. `Custom` stands for a designer curve, which the
// caller evaluates itself (a tween holds the curve); on its own it behaves as Linear.
//
// Stored in designer data as its integer value: append new eases at the end only.

#include <optional>
#include <string_view>

namespace platform {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Custom,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;

float Evaluate(Ease ease, float t);

// "OutQuad" and so on; "Unknown" for a value outside the enum.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace platform

#pragma once
// The transition behind Pop and MoveAndFade: the panel's alpha together with one motion of the
// panel (its local scale for Pop, its anchored position for MoveAndFade), each channel with its
// own delay, duration and curve. Both start at once from their start values; the fade is clamped
// to its two alphas, the motion is not; the whole lasts TotalDuration, the longer channel.
//
// A kind names its properties record (its designer data, field names included) and says which
// panel value moves:
//   const Properties& Properties() const;         the record
//   Properties::Motion() -> MotionChannel<V>      the record's motion fields
//   static MotionSetter(Body*, V from, V to)      a blend setter of that value (TransitionValues.h)
//   static SetMotion(Body*, V value)              its direct set

#include <algorithm>
#include <functional>
#include <utility>

#include "framework/menus/Transition.h"
#include "framework/menus/TransitionValues.h"

namespace framework::menus {

template <class V>
struct MotionChannel {
  float delay;
  float duration;
  const platform::AnimationCurve& curve;
  V from;
  V to;
};

// max(FadeDelay + FadeDuration, motion delay + motion duration).
template <class Properties>
float FadeAndMotionDuration(const Properties& p) {
  const auto motion = p.Motion();
  return std::max(p.FadeDelay + p.FadeDuration, motion.delay + motion.duration);
}

template <class Kind>
class FadeAndMotion : public Transition {
public:
  void Play(Menu& menu, std::function<void()> callback) override {
    const auto& p = Self().Properties();
    const auto motion = p.Motion();
    Body* body = BodyOf(menu);
    Channel fade{p.FadeDelay, p.FadeDuration, p.FadeCurve, AlphaSetter(body, p.FromAlpha, p.ToAlpha)};
    Channel move{motion.delay, motion.duration, motion.curve, Kind::MotionSetter(body, motion.from, motion.to)};
    Run(menu, Animate({std::move(fade), std::move(move)}, std::move(callback)));
  }

  void SetToFrom(Menu& menu) override {
    Stop(menu);
    const auto& p = Self().Properties();
    Kind::SetMotion(BodyOf(menu), p.Motion().from);
    SetAlpha(BodyOf(menu), p.FromAlpha);
  }

  void SetToTo(Menu& menu) override {
    Stop(menu);
    const auto& p = Self().Properties();
    Kind::SetMotion(BodyOf(menu), p.Motion().to);
    SetAlpha(BodyOf(menu), p.ToAlpha);
  }

private:
  const Kind& Self() const { return static_cast<const Kind&>(*this); }
};

}  // namespace framework::menus

/*
 * Builds a fade channel and a scale channel from one set of properties and runs them as a single
 * routine with one callback. Jumping to either end stops the transition before scale and alpha are
 * written.
 */
#include "framework/menus/Pop.h"

#include <algorithm>

#include "framework/menus/Menu.h"
#include "framework/menus/TransitionValues.h"

namespace framework::menus {

float Pop::PopProperties::TotalDuration() const {
  // With the default values both channels end at 0 + 0.25, so the result is 0.25.
  return std::max(FadeDelay + FadeDuration, ScaleDelay + ScaleDuration);
}

void Pop::Play(Menu& menu, std::function<void()> callback) {
  const PopProperties& p = _popProperties;
  Body* body = BodyOf(menu);
  Channel fade{p.FadeDelay, p.FadeDuration, p.FadeCurve, AlphaSetter(body, p.FromAlpha, p.ToAlpha)};
  Channel scale{p.ScaleDelay, p.ScaleDuration, p.ScaleCurve, ScaleSetter(body, p.FromScale, p.ToScale)};
  Run(menu, Animate({std::move(fade), std::move(scale)}, std::move(callback)));
}

void Pop::SetToFrom(Menu& menu) {
  // Both start values are applied at once; the delays and curves play no part here.
  Stop(menu);
  SetScale(BodyOf(menu), _popProperties.FromScale);
  SetAlpha(BodyOf(menu), _popProperties.FromAlpha);
}

void Pop::SetToTo(Menu& menu) {
  Stop(menu);
  SetScale(BodyOf(menu), _popProperties.ToScale);
  SetAlpha(BodyOf(menu), _popProperties.ToAlpha);
}

}  // namespace framework::menus

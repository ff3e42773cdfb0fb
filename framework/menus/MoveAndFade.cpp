/*
 * Drives alpha and position through two independent channels of one routine, which Run starts for
 * the menu. The two setters skip the animation: they stop the transition, then write both end
 * values.
 */
#include "framework/menus/MoveAndFade.h"

#include <algorithm>

#include "framework/menus/Menu.h"
#include "framework/menus/TransitionValues.h"

namespace framework::menus {

float MoveAndFade::MoveFadeProperties::TotalDuration() const {
  // The later channel end counts, not the sum: a fade of 0.1 + 0.25 and a move of 0 + 0.25 give
  // 0.35.
  return std::max(FadeDelay + FadeDuration, MoveDelay + MoveDuration);
}

void MoveAndFade::Play(Menu& menu, std::function<void()> callback) {
  const MoveFadeProperties& p = _moveFadeProperties;
  Body* body = BodyOf(menu);
  Channel fade{p.FadeDelay, p.FadeDuration, p.FadeCurve, AlphaSetter(body, p.FromAlpha, p.ToAlpha)};
  Channel move{p.MoveDelay, p.MoveDuration, p.MoveCurve, PositionSetter(body, p.FromPosition, p.ToPosition)};
  Run(menu, Animate({std::move(fade), std::move(move)}, std::move(callback)));
}

void MoveAndFade::SetToFrom(Menu& menu) {
  // Stopping comes first, so a routine still running cannot overwrite the values set next.
  Stop(menu);
  SetPosition(BodyOf(menu), _moveFadeProperties.FromPosition);
  SetAlpha(BodyOf(menu), _moveFadeProperties.FromAlpha);
}

void MoveAndFade::SetToTo(Menu& menu) {
  Stop(menu);
  SetPosition(BodyOf(menu), _moveFadeProperties.ToPosition);
  SetAlpha(BodyOf(menu), _moveFadeProperties.ToAlpha);
}

}  // namespace framework::menus

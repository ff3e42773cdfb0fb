/*
 * Drives the panel's alpha through one channel and leaves the second default; both Set methods
 * call Stop before writing, so a fade still running does not overwrite their value.
 */
#include "framework/menus/Fade.h"

#include "framework/menus/Body.h"
#include "framework/menus/Menu.h"
#include "framework/menus/TransitionValues.h"

namespace framework::menus {

void Fade::Play(Menu& menu, std::function<void()> callback) {
  Channel fade{0, _duration, _curve, AlphaSetter(BodyOf(menu), _fromAlpha, _toAlpha)};
  Run(menu, Animate({std::move(fade), Channel{}}, std::move(callback)));
}

void Fade::SetToFrom(Menu& menu) {
  Stop(menu);
  SetAlpha(BodyOf(menu), _fromAlpha);
}

void Fade::SetToTo(Menu& menu) {
  Stop(menu);
  SetAlpha(BodyOf(menu), _toAlpha);
}

}  // namespace framework::menus

/*
 * Animates the panel's scale through a single channel, or stops the menu's transition and sets one
 * of the end scales outright.
 */
#include "framework/menus/Scale.h"

#include "framework/menus/Menu.h"
#include "framework/menus/TransitionValues.h"

namespace framework::menus {

void Scale::Play(Menu& menu, std::function<void()> callback) {
  Channel scale{0, _duration, _curve, ScaleSetter(BodyOf(menu), _from, _to)};
  // The default Channel only fills the second place of the pair Animate takes.
  Run(menu, Animate({std::move(scale), Channel{}}, std::move(callback)));
}

void Scale::SetToFrom(Menu& menu) {
  Stop(menu);
  SetScale(BodyOf(menu), _from);
}

void Scale::SetToTo(Menu& menu) {
  Stop(menu);
  SetScale(BodyOf(menu), _to);
}

}  // namespace framework::menus

/*
 * Plays the move as one animated channel, or stops the menu's transition and puts the panel
 * directly at either end.
 */
#include "framework/menus/Move.h"

#include "framework/menus/Menu.h"
#include "framework/menus/TransitionValues.h"

namespace framework::menus {

void Move::Play(Menu& menu, std::function<void()> callback) {
  Channel move{0, _duration, _curve, PositionSetter(BodyOf(menu), _from, _to)};
  // Animate takes a pair of channels; the empty one fills the unused place.
  Run(menu, Animate({std::move(move), Channel{}}, std::move(callback)));
}

void Move::SetToFrom(Menu& menu) {
  Stop(menu);
  SetPosition(BodyOf(menu), _from);
}

void Move::SetToTo(Menu& menu) {
  Stop(menu);
  SetPosition(BodyOf(menu), _to);
}

}  // namespace framework::menus

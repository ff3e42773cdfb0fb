/*
 * Play passes a timed wait and its callback to Run; both end-state setters just stop it.
 */
#include "framework/menus/Wait.h"

namespace framework::menus {

void Wait::Play(Menu& menu, std::function<void()> callback) { Run(menu, WaitThen(duration, std::move(callback))); }

void Wait::SetToFrom(Menu& menu) { Stop(menu); }

void Wait::SetToTo(Menu& menu) { Stop(menu); }

}  // namespace framework::menus

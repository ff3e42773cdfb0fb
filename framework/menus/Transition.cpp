/*
 * Runs the timed part of menu transitions. Animate drives up to two channels frame by frame and
 * WaitThen only waits; Run hands such a routine to the manager or the menu, and Stop goes through
 * the manager.
 */
#include "framework/menus/Transition.h"

#include <algorithm>

#include "framework/menus/Body.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"
#include "platform/core/Time.h"

namespace framework::menus {

void Transition::Run(Menu& menu, platform::Routine routine) {
  if (MenuManager* manager = MenuManager::Instance()) manager->PlayTransition(menu, std::move(routine));
  else menu.StartRoutine(std::move(routine));
}

void Transition::Stop(Menu& menu) {
  if (MenuManager* manager = MenuManager::Instance()) manager->StopTransition(menu);
}

float Transition::Evaluate(const platform::AnimationCurve& curve, float t) {
  return curve.Length() > 0 ? curve.Evaluate(t) : t;
}

Body* Transition::BodyOf(const Menu& menu) { return menu.basics.Body.Get(); }

platform::Routine Transition::Animate(std::array<Channel, 2> channels, std::function<void()> done) {
  const float start = platform::Time::UnscaledTime();
  float total = 0;
  for (const Channel& c : channels) {
    if (!c.apply) continue;
    c.apply(0);
    // The channel that ends last sets the length.
    total = std::max(total, c.delay + c.duration);
  }
  for (float elapsed = 0; elapsed < total; elapsed = platform::Time::UnscaledTime() - start) {
    for (const Channel& c : channels) {
      if (!c.apply || elapsed < c.delay) continue;
      // At 0.45 seconds, a channel with delay 0.2 and duration 0.5 is at 0.5. A zero duration
      // jumps to the end and avoids a division by zero.
      const float u = c.duration > 0 ? (elapsed - c.delay) / c.duration : 1;
      c.apply(u < 1 ? Evaluate(c.curve, u) : 1);
    }
    co_await platform::NextFrame{};
  }
  // The last frame of the loop can fall short of the end, so the channels are put exactly on it
  // before done runs.
  for (const Channel& c : channels)
    if (c.apply) c.apply(1);
  if (done) done();
}

platform::Routine Transition::WaitThen(float seconds, std::function<void()> done) {
  co_await platform::WaitSeconds{seconds};
  if (done) done();
}

}  // namespace framework::menus

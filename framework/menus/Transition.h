#pragma once
// A menu transition: a small settings asset that animates a menu's panel (its Body) when the
// menu shows or hides. It holds only parameters and can serve many menus at once; the running
// routine of each menu lives in the menu manager's transition table, keyed by the menu.
//
// Play starts the routine through MenuManager::PlayTransition (which first stops the one still
// running for that menu); SetToFrom / SetToTo stop it through StopTransition and put the panel
// in the start / end state. Motion runs on real time (Wait and Animator wait in game time). A
// curve with no keys counts as absent: the blend is then linear.

#include <array>
#include <functional>

#include "platform/base/AnimationCurve.h"
#include "platform/core/Routine.h"

namespace framework::menus {

class Menu;
class Body;

class Transition {
public:
  virtual ~Transition() = default;

  // Starts the transition on the menu's panel; `callback` (may be empty) runs when it completes.
  virtual void Play(Menu& menu, std::function<void()> callback) = 0;
  // Stops the menu's running transition and puts the panel in the start state.
  virtual void SetToFrom(Menu& menu) = 0;
  // Stops it and puts the panel in the end state.
  virtual void SetToTo(Menu& menu) = 0;

protected:
  // One animated value: `apply(t)` sets the value at blend factor t (0 start, 1 end), already
  // passed through the curve. It starts `delay` seconds after the routine and lasts `duration`.
  struct Channel {
    float delay = 0;
    float duration = 0;
    platform::AnimationCurve curve;
    std::function<void(float)> apply;
  };

  // Hands the routine of `menu` to the menu manager (or, without one, to the menu itself).
  static void Run(Menu& menu, platform::Routine routine);
  // Stops the menu's recorded routine.
  static void Stop(Menu& menu);
  // Sets both channels to their start at once, animates them over real time, sets their ends,
  // then runs `done`. With nothing to wait for it ends before it returns.
  static platform::Routine Animate(std::array<Channel, 2> channels, std::function<void()> done);
  // Waits `seconds` of game time, then runs `done`.
  static platform::Routine WaitThen(float seconds, std::function<void()> done);
  static float Evaluate(const platform::AnimationCurve& curve, float t);
  static Body* BodyOf(const Menu& menu);
};

}  // namespace framework::menus

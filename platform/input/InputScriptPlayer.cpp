/*
 * Replays a parsed script as injected input. Start gives the player to the Input module, which
 * then calls Feed each frame; Feed walks the time-ordered events with _next and injects those that
 * are due, after Place has turned their points into screen pixels.
 */
#include "platform/input/InputScriptPlayer.h"

#include <memory>
#include <string>

#include "platform/base/Log.h"

namespace platform {
namespace {
// Lets an event at 0.1 s fire when the summed clock reads 0.0999999999, instead of a frame late.
constexpr double kTimeTolerance = 1e-9;
}

InputScriptPlayer::InputScriptPlayer(InputScript script, WorldToScreenFn worldToScreen)
    : _script(std::move(script)), _worldToScreen(std::move(worldToScreen)) {}

InputScriptPlayer& InputScriptPlayer::Start(InputScript script, WorldToScreenFn worldToScreen) {
  auto player = std::make_unique<InputScriptPlayer>(std::move(script), std::move(worldToScreen));
  InputScriptPlayer& ref = *player;
  Input::Get().SetFeeder(std::move(player));
  // Input now owns the player, so the reference dies when another feeder is set or the module
  // goes.
  return ref;
}

InputScriptPlayer* InputScriptPlayer::Active() {
  if (!Engine::Current()) return nullptr;
  return dynamic_cast<InputScriptPlayer*>(Input::Get().Feeder());
}

bool InputScriptPlayer::Place(const ScriptedInput& e, Vec2& screen) const {
  if (!e.onGround) {
    screen = e.point;
    return true;
  }
  // For ground events the second script value is world z, so it moves out of y.
  const Vec3 world{e.point.x, 0, e.point.y};
  if (_worldToScreen && _worldToScreen(world, screen)) return true;
  Log::Warningf("Input script line {}: the ground point ({:f}, 0, {:f}) has no place on the screen; event skipped",
                e.line, world.x, world.z);
  return false;
}

void InputScriptPlayer::Feed(double realTime) {
  const auto& events = _script.Events();
  // A long frame catches up: at 0.13 s, events at 0.10 and 0.12 both fire, in script order.
  while (_next < events.size() && events[_next].time <= realTime + kTimeTolerance) {
    const ScriptedInput& e = events[_next++];
    Vec2 screen{0, 0};
    switch (e.verb) {
      case ScriptVerb::Down:
        if (Place(e, screen)) Input::InjectDown(e.fingerId, screen);
        break;
      case ScriptVerb::Move:
        if (Place(e, screen)) Input::InjectMove(e.fingerId, screen);
        break;
      case ScriptVerb::Up:
        Input::InjectUp(e.fingerId);
        break;
      case ScriptVerb::Tap:
        if (Place(e, screen)) {
          Input::InjectDown(e.fingerId, screen);
          // Both go in at once; Input holds the Up back until the frame after the Down.
          Input::InjectUp(e.fingerId);
        }
        break;
      case ScriptVerb::Key:
        Input::InjectKeyDown(e.key);
        Input::InjectKeyUp(e.key);
        break;
    }
  }
}

}  // namespace platform

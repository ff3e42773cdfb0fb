#pragma once
// Plays an InputScript into Input. Event times are real seconds since the engine started (the
// engine's unscaled time, which the time scale does not slow): each frame, every event due by
// the end of that frame is injected in its input phase, so an event at 0 lands in the first
// frame. A tap is a down followed by an up, which Input spreads over two frames.
// Ground-plane events are projected when they fire; when the projection fails (no camera, the
// point behind it) the event is skipped with a warning.

#include <cstddef>
#include <functional>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

namespace platform {

// World point to screen pixels; false when it has no place on the screen now.
using WorldToScreenFn = std::function<bool(const Vec3& world, Vec2& screen)>;

class InputScriptPlayer final : public InputFeeder {
public:
  explicit InputScriptPlayer(InputScript script, WorldToScreenFn worldToScreen = {});

  // A player fed by the current engine's Input from the next frame on (replacing any feeder).
  static InputScriptPlayer& Start(InputScript script, WorldToScreenFn worldToScreen = {});
  // The player feeding the current engine's Input, if any.
  static InputScriptPlayer* Active();

  void Feed(double realTime) override;
  bool Finished() const { return _next >= _script.Events().size(); }
  size_t EventsPlayed() const { return _next; }
  const InputScript& Script() const { return _script; }

private:
  bool Place(const ScriptedInput& e, Vec2& screen) const;

  InputScript _script;
  WorldToScreenFn _worldToScreen;
  size_t _next = 0;
};

}  // namespace platform

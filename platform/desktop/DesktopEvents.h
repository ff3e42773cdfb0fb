#pragma once
// SDL events into the engine: the left mouse button is finger 0 (pressed, dragged, released),
// real touches are fingers 1, 2, ... (the lowest free id while they last), positions mapped from
// the window into game pixels. Focus changes become NotifyApplicationFocus, minimising and
// restoring NotifyApplicationPause; closing the window NotifyApplicationQuit and a quit request.
// Mouse events that SDL synthesises from touches are ignored, so a touch counts once.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/frontend/ScreenMapping.h"

union SDL_Event;

namespace platform {

class DesktopEvents {
public:
  explicit DesktopEvents(const ScreenMapping& mapping) : _mapping(mapping) {}

  // Polls every pending SDL event.
  void Pump(Engine& engine);
  void Handle(const SDL_Event& event, Engine& engine);

  bool QuitRequested() const { return _quit; }
  bool QuitNotified() const { return _quitNotified; }
  // A resize was seen since the last call.
  bool TakeResize() { return std::exchange(_resized, false); }

private:
  int FingerFor(int64_t sdlFinger, bool create);
  void ReleaseFinger(int64_t sdlFinger);
  Vec2 FromTouch(float x, float y) const;
  // Notifies the quit once, then asks the engine to stop.
  void Quit(Engine& engine);
  void UpdatePause(Engine& engine);

  const ScreenMapping& _mapping;
  std::vector<std::pair<int64_t, int>> _fingers;
  bool _mouseDown = false;
  bool _minimised = false;
  bool _unfocused = false;
  bool _paused = false;
  bool _quit = false;
  bool _quitNotified = false;
  bool _resized = false;
};

}  // namespace platform

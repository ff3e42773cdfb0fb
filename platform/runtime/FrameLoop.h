#pragma once
// The frame loop of a run, one frame at a time, so that a desktop loops it and a browser calls
// it from its animation frame: the device's input (on screen), one engine step, the hooks, the
// frame drawn (on screen, or off screen when the screenshot is due), the screenshot written,
// the storage's idle time (StorageIdle: deferred saves written, changes committed), the wait for
// the next frame (on screen).
//
// The run is over once the engine asks to quit, the hooks ask to stop, or `end` seconds of game
// time have run (a run paused for good still ends kPausedGrace seconds of run time later).
// Nothing of it allocates per frame.

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/runtime/FrontEnd.h"

namespace platform {

class Engine;

struct FrameLoopSettings {
  // A virtual clock and no device: nothing is pumped or drawn but the screenshot's frame.
  bool headless = false;
  std::optional<double> end;  // in seconds of game time
  std::optional<std::filesystem::path> screenshot;
  double shotAt = 0;  // in seconds of run time
};

struct FrameHooks {
  std::function<bool()> stopRequested;              // checked before and after the input
  std::function<void()> frameBegun;                 // at the top of every frame on screen
  std::function<void()> stepped;                    // after every engine step
  std::function<void(const FrameDrawn&)> drawn;     // after every frame drawn on screen
};

class FrameLoop {
public:
  static constexpr double kPausedGrace = 600;

  // `frontEnd` may be null (a headless run without a screenshot); both outlive the loop.
  FrameLoop(Engine& engine, FrontEnd* frontEnd, FrameLoopSettings settings, FrameHooks hooks);

  // One frame; false once the run is over (later calls do nothing).
  bool RunFrame();
  // Frames until the run is over.
  void Run();
  bool Over() const { return _over; }

  bool ShotTaken() const { return _shotTaken; }
  // False when the screenshot was taken but could not be written.
  bool ShotWritten() const { return _shotWritten; }

private:
  bool StopAsked() const;

  Engine& _engine;
  FrontEnd* _frontEnd;
  FrameLoopSettings _settings;
  FrameHooks _hooks;
  bool _over = false;
  bool _shotTaken = false;
  bool _shotWritten = true;
};

}  // namespace platform

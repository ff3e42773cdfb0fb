#pragma once
// A runtime's device side, as the frame loop sees it: the desktop's window (or off-screen
// context) and the browser's canvas implement it; a headless run has none. Nothing above the
// platform knows which one runs.

#include <filesystem>
#include <memory>

#include "platform/core/Time.h"

namespace platform {

class Engine;

// What the last rendered frame drew.
struct FrameDrawn {
  int draws = 0;
  long triangles = 0;
};

class FrontEnd {
public:
  virtual ~FrontEnd() = default;

  // The clock of a run on this device: real time (a headless run uses a virtual clock instead).
  virtual std::unique_ptr<Clock> MakeClock() const { return std::make_unique<RealClock>(); }
  // Device events into the engine: touches, the mouse, keys, resizes, the page or window hidden.
  virtual void PumpInput(Engine& engine) = 0;
  // Draws the engine's scene; on screen also shows it.
  virtual void Render(Engine& engine) = 0;
  virtual FrameDrawn Drawn() const = 0;
  // Waits until the next frame is due at the engine's target frame rate (a browser's animation
  // frame paces itself).
  virtual void PaceFrame(const Engine& engine) = 0;
  // The last rendered frame as a PNG; false (logged) when it cannot be written.
  virtual bool SaveScreenshot(const std::filesystem::path& file) const = 0;
  // Whether the device already told the engine that the application quits (a closed window).
  virtual bool QuitNotified() const = 0;
};

}  // namespace platform

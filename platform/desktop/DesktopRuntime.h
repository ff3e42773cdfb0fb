#pragma once
// The desktop front end of one engine: a window (or an off-screen context), the scene renderer,
// the game framebuffer, SDL events and frame pacing.
//
// The game screen is the framebuffer the scene is drawn into; Input::ScreenSize() is kept equal
// to it. On screen it is the letter-boxed part of the window (ScreenMapping) and follows
// resizes, except in a run that reads its frames back (screenshots), where it keeps the size
// asked for and is scaled into the window; off screen it is the size asked for. The engine's sleep timeout is mirrored to the
// SDL screensaver: negative ("never sleep") keeps the screen awake.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/desktop/DesktopEvents.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/frontend/FramePacer.h"
#include "platform/runtime/FrontEnd.h"
#include "platform/frontend/gl/RenderTarget.h"
#include "platform/frontend/SceneRenderer.h"
#include "platform/frontend/ScreenMapping.h"

namespace platform {

struct DesktopOptions {
  bool offscreen = false;
  int width = 540;
  int height = 1170;
  std::string title = "Gunner";
  float aspect = ScreenMapping::kDefaultAspect;  // of the game screen, on screen
  // Frames are read back (ReadFrame, SaveScreenshot) after they are shown. Without it a game
  // screen that fills the window is drawn straight into the window, whose frame is gone once
  // shown.
  bool readBack = false;
};

class DesktopRuntime final : public FrontEnd {
public:
  // Null when the window or the renderer cannot be made (see DesktopWindow::Open).
  static std::unique_ptr<DesktopRuntime> Open(const DesktopOptions& options,
                                              DesktopWindow::OpenError* error = nullptr,
                                              std::string* message = nullptr);
  ~DesktopRuntime() override;

  bool Offscreen() const { return _window->Offscreen(); }
  Vec2 GameSize() const { return _gameSize; }
  const ScreenMapping& Mapping() const { return _mapping; }
  DesktopEvents& Events() { return _events; }
  SceneRenderer& Renderer() { return _renderer; }

  // SDL events into the engine (on screen), the screen sleep setting, a resize.
  void PumpInput(Engine& engine) override;
  bool QuitRequested() const { return _events.QuitRequested(); }

  // Draws the engine's scene; on screen also shows it.
  void Render(Engine& engine) override;
  FrameDrawn Drawn() const override;
  // The last rendered frame, RGBA rows from the top (on screen: with DesktopOptions::readBack).
  void ReadFrame(std::vector<uint8_t>& rgba) const;
  // The last rendered frame as a PNG; false (logged) when it cannot be written.
  bool SaveScreenshot(const std::filesystem::path& file) const override;
  bool QuitNotified() const override { return _events.QuitNotified(); }
  // Sleeps until the next frame is due at the engine's target frame rate (on screen).
  void PaceFrame(const Engine& engine) override;

private:
  explicit DesktopRuntime(std::unique_ptr<DesktopWindow> window);
  void UpdateGameSize();

  std::unique_ptr<DesktopWindow> _window;
  SceneRenderer _renderer;
  RenderTarget _target;
  ScreenMapping _mapping;
  DesktopEvents _events{_mapping};
  FramePacer _pacer;
  Vec2 _gameSize{540, 1170};
  int _sleepTimeout = 0;
  bool _cursorLocked = false;
  bool _sleepApplied = false;
  bool _readBack = false;
};

// DesktopRuntime::Open, seen as its front end. A program that loads the window stack as a module
// calls this and never names DesktopRuntime's type itself: its type information (which a sanitized
// build reads at every conversion and call) lives in the module, out of the program's reach.
std::unique_ptr<FrontEnd> OpenDesktopFrontEnd(const DesktopOptions& options, DesktopWindow::OpenError* error = nullptr,
                                              std::string* message = nullptr);

}  // namespace platform

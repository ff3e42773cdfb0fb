/*
 * Ties a window, a scene renderer and the game framebuffer into one front end. Open builds them in
 * that order, because the renderer needs the window's GL context, and then settles the game size.
 * After that PumpInput feeds events to the engine and picks up resizes, Render draws and shows the
 * scene, and PaceFrame waits for the next frame. The game size is shared by the framebuffer and
 * Input, and UpdateGameSize sets both.
 */
#include "platform/desktop/DesktopRuntime.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/base/Log.h"
#include "platform/desktop/SdlFontRasterizer.h"
#include "platform/frontend/PngFile.h"
#include "platform/input/Input.h"

// Says the window stack is in the program (see app/WindowStack.h).
extern "C" void gunner_window_stack() {}

namespace platform {

DesktopRuntime::DesktopRuntime(std::unique_ptr<DesktopWindow> window) : _window(std::move(window)) {}

// The members are destroyed after this body, in reverse order of declaration; _window is declared
// first, so the context outlives the renderer and the target.
DesktopRuntime::~DesktopRuntime() {
  // GL objects go while the context still exists.
  _window->MakeCurrent();
}

std::unique_ptr<FrontEnd> OpenDesktopFrontEnd(const DesktopOptions& options, DesktopWindow::OpenError* error,
                                              std::string* message) {
  return DesktopRuntime::Open(options, error, message);
}

std::unique_ptr<DesktopRuntime> DesktopRuntime::Open(const DesktopOptions& options, DesktopWindow::OpenError* error,
                                                     std::string* message) {
  WindowOptions windowOptions;
  windowOptions.offscreen = options.offscreen;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.title = options.title;
  auto window = DesktopWindow::Open(windowOptions, error, message);
  if (!window) return nullptr;
  std::unique_ptr<DesktopRuntime> runtime(new DesktopRuntime(std::move(window)));
  std::string reason;
  // Uses the context that DesktopWindow::Open left current. On failure the runtime is dropped
  // here, and the window closes with it.
  if (!runtime->_renderer.Init(std::make_unique<SdlFontRasterizer>(), &reason)) {
    Log::Error("Renderer: " + reason);
    if (error) *error = DesktopWindow::OpenError::Failed;
    if (message) *message = "Renderer: " + reason;
    return nullptr;
  }
  runtime->_mapping.SetAspect(options.aspect);
  runtime->_readBack = options.readBack;
  // Frames read back keep the size asked for, also in a window made smaller to fit the desktop.
  if (!options.offscreen && options.readBack)
    runtime->_mapping.SetFixedGameSize({static_cast<float>(std::max(1, options.width)),
                                        static_cast<float>(std::max(1, options.height))});
  // UpdateGameSize leaves the off-screen size alone, so it is set here, before that call; a width
  // or height of 0 or less becomes 1.
  if (options.offscreen) runtime->_gameSize = {static_cast<float>(std::max(1, options.width)),
                                               static_cast<float>(std::max(1, options.height))};
  runtime->UpdateGameSize();
  return runtime;
}

void DesktopRuntime::UpdateGameSize() {
  if (!_window->Offscreen()) {
    _mapping.Update(_window->WindowSize(), _window->DrawableSize());
    _gameSize = _mapping.GameSize();
  }
  const int width = static_cast<int>(_gameSize.x), height = static_cast<int>(_gameSize.y);
  // A game screen that fills the window is drawn straight into it (no copy per frame).
  const Rect& viewport = _mapping.Viewport();
  const Vec2 drawable = _window->Offscreen() ? Vec2{0, 0} : _window->DrawableSize();
  // Drawing straight into the window needs a viewport that covers it exactly: one starting at x =
  // 230, with bars at the sides, goes through the separate framebuffer and is blitted.
  if (!_window->Offscreen() && !_readBack && viewport.x == 0 && viewport.y == 0 && viewport.width == drawable.x &&
      viewport.height == drawable.y && RenderTarget::WindowHasDepthStencil())
    _target.UseWindow(width, height);
  else
    _target.Resize(width, height);
  Input::SetScreenSize(_gameSize);
  Input::SetSafeArea({0, 0, _gameSize.x, _gameSize.y});
}

void DesktopRuntime::PumpInput(Engine& engine) {
  if (!_window->Offscreen()) _events.Pump(engine);
  // Asked after pumping, so several resize events in one pump cost a single reallocation.
  if (_events.TakeResize()) UpdateGameSize();
  const int timeout = engine.SleepTimeout();
  // _sleepApplied forces the first call through even when the timeout equals the field's initial
  // 0; later only a change reaches SDL.
  if (!_sleepApplied || timeout != _sleepTimeout) {
    if (timeout < 0) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    _sleepTimeout = timeout;
    _sleepApplied = true;
  }
  const bool locked = Input::CursorLocked();
  if (locked != _cursorLocked && !_window->Offscreen()) {
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    _cursorLocked = locked;
  }
}

void DesktopRuntime::Render(Engine& engine) {
  _window->MakeCurrent();
  // Puts the size back if something has changed it since UpdateGameSize, so the scene is laid out
  // for the framebuffer it is drawn into.
  if (Input::ScreenSize() != _gameSize) Input::SetScreenSize(_gameSize);
  _renderer.Render(engine, _target);
  if (!_window->Offscreen()) {
    _target.BlitToScreen(_mapping.Viewport(), _window->DrawableSize());
    _window->Swap();
  }
}

void DesktopRuntime::ReadFrame(std::vector<uint8_t>& rgba) const { _target.ReadPixels(rgba); }

bool DesktopRuntime::SaveScreenshot(const std::filesystem::path& file) const {
  std::vector<uint8_t> rgba;
  ReadFrame(rgba);
  return PngFile::Write(file, _target.Width(), _target.Height(), rgba);
}

FrameDrawn DesktopRuntime::Drawn() const {
  const DrawCounters& counters = _renderer.Gl().Counters();
  return {counters.draws, counters.triangles};
}

void DesktopRuntime::PaceFrame(const Engine& engine) {
  // Off screen there is no wait, so frames run as fast as they can be drawn.
  if (!_window->Offscreen()) _pacer.Wait(engine.TargetFrameRate());
}

}  // namespace platform

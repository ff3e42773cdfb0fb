#pragma once
// The SDL2 window and its OpenGL 3.3 core context (function pointers through libepoxy).
//
// On screen: a resizable window on the display's video driver, made smaller (of the same shape)
// when the size asked for does not fit the display's usable area. Off screen: SDL's "offscreen"
// driver, whose contexts are EGL pbuffers, so no display is needed; the renderer then draws
// into its own framebuffer only. A window asked for on screen while the only driver available
// is the offscreen one (no X or Wayland display) fails with NoDisplay, so the caller can fall
// back to an off-screen run.
//
// SDL's video subsystem is initialised per window and shut down with it.

#include <memory>
#include <string>

#include "platform/core/MathTypes.h"

struct SDL_Window;

namespace platform {

struct WindowOptions {
  bool offscreen = false;
  int width = 540;
  int height = 1170;
  std::string title = "Gunner";
};

class DesktopWindow {
public:
  enum class OpenError { None, NoDisplay, Failed };

  // The window with its context current, or null with `error` and `message` set (logged too,
  // except NoDisplay, which is the caller's to report).
  static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, OpenError* error = nullptr,
                                             std::string* message = nullptr);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  bool Offscreen() const { return _offscreen; }
  SDL_Window* Handle() const { return _window; }
  uint32_t WindowId() const;
  // SDL window coordinates and drawable pixels (they differ on high-dpi screens).
  Vec2 WindowSize() const;
  Vec2 DrawableSize() const;
  void MakeCurrent();
  void Swap();

private:
  DesktopWindow() = default;

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _offscreen = false;
};

}  // namespace platform

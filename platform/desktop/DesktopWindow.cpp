/*
 * Opens and closes an SDL window with its OpenGL context. Open checks for a display, picks the
 * video driver, starts SDL video, creates the window and the context, and checks the GL version; a
 * failure at any step undoes the earlier ones and reports through Fail. The order matters: hints
 * come before SDL starts, and GL attributes before the window is created. The object is made only
 * once all of this has succeeded, and its destructor then does the undoing.
 */
#include "platform/desktop/DesktopWindow.h"

#include <fmt/format.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/frontend/ScreenMapping.h"

namespace platform {
namespace {

bool IsOffscreenDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// A display to open a window on: X or Wayland, unless a video driver is named explicitly.
bool HasDisplay() {
  // A variable that is set but empty counts as not set.
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// Returns null so that a caller can report and leave in one statement. The message is logged
// before it is moved out, and either output pointer may be null.
std::unique_ptr<DesktopWindow> Fail(DesktopWindow::OpenError kind, std::string message,
                                    DesktopWindow::OpenError* error, std::string* out) {
  if (kind != DesktopWindow::OpenError::NoDisplay) Log::Error(message);
  if (error) *error = kind;
  if (out) *out = std::move(message);
  return nullptr;
}

// Shrinks a window asked for larger than its display's usable area (less the window's borders,
// where the window manager tells them) to the largest size of the same shape that fits, centred.
void FitToDesktop(SDL_Window* window, int width, int height) {
  // For example, 1000 x 2000 asked for on a usable area of 1920 x 1040 at (0, 0) with a 40 pixel
  // title bar leaves room for 1920 x 1000: the window becomes 500 x 1000 at x = (1920 - 500) / 2 =
  // 710, y = 40.
  SDL_Rect usable;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  // Not every window manager tells the borders; without them the window is fitted as if it had
  // none.
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  const Vec2 asked{static_cast<float>(width), static_cast<float>(height)};
  const Vec2 fitted = ScreenMapping::FitWithin(
      asked, {static_cast<float>(usable.w - left - right), static_cast<float>(usable.h - top - bottom)});
  if (fitted == asked) return;
  const int w = static_cast<int>(fitted.x), h = static_cast<int>(fitted.y);
  SDL_SetWindowSize(window, w, h);
  SDL_SetWindowPosition(window, usable.x + left + (usable.w - left - right - w) / 2,
                        usable.y + top + (usable.h - top - bottom - h) / 2);
  Log::Infof("Window: {} x {} is larger than the desktop's {} x {}; the window is {} x {}", width, height, usable.w,
             usable.h, w, h);
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, OpenError* error,
                                                   std::string* message) {
  if (error) *error = OpenError::None;
  if (!options.offscreen && !HasDisplay())
    // Without X or Wayland SDL would only probe its drivers, and print "XDG_RUNTIME_DIR is
    // invalid" on the way, for the offscreen one.
    return Fail(OpenError::NoDisplay, "Window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)", error,
                message);
  // The override priority wins over an SDL_VIDEODRIVER in the environment. The reset undoes the
  // hint of an earlier off-screen window in the same process, which would otherwise decide the
  // driver here too.
  if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // Copied at once, because later SDL calls may replace the error text; the failures below copy
    // it before their clean-up for the same reason.
    const std::string reason = SDL_GetError();
    return Fail(options.offscreen ? OpenError::Failed : OpenError::NoDisplay,
                "Window: SDL video cannot start (" + reason + ")", error, message);
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // Reached, for example, with SDL_VIDEODRIVER=dummy, which passes HasDisplay but shows nothing.
  if (!options.offscreen && IsOffscreenDriver(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return Fail(OpenError::NoDisplay, "Window: no display (only the \"" + std::string(driver) + "\" video driver)",
                error, message);
  }

  // Attributes are global to SDL and outlive a window, so they start again from the defaults.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= options.offscreen ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
  if (!window) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return Fail(OpenError::Failed, "Window: cannot be created (" + reason + ")", error, message);
  }
  // Done after creation, since the display and the borders can only be asked of an existing
  // window.
  if (!options.offscreen) FitToDesktop(window, options.width, options.height);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return Fail(OpenError::Failed, "Window: no OpenGL 3.3 core context (" + reason + ")", error, message);
  }
  SDL_GL_MakeCurrent(window, context);
  // Needs a current context. The version is major * 10 + minor, so 33 is 3.3, and 21 would be
  // reported as 2.1.
  if (epoxy_gl_version() < 33) {
    const int version = epoxy_gl_version();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return Fail(OpenError::Failed, fmt::format("Window: OpenGL {}.{} is older than 3.3", version / 10, version % 10),
                error, message);
  }
  // Swapping does not wait for the display's refresh; the frame rate is left to the caller's
  // pacing.
  SDL_GL_SetSwapInterval(0);

  std::unique_ptr<DesktopWindow> result(new DesktopWindow());
  result->_window = window;
  result->_context = context;
  result->_offscreen = options.offscreen;
  return result;
}

// The context goes before its window, and the subsystem last, matching the SDL_InitSubSystem in
// Open.
DesktopWindow::~DesktopWindow() {
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

uint32_t DesktopWindow::WindowId() const { return SDL_GetWindowID(_window); }

Vec2 DesktopWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 DesktopWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void DesktopWindow::MakeCurrent() { SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)); }

void DesktopWindow::Swap() {
  if (!_offscreen) SDL_GL_SwapWindow(_window);
}

}  // namespace platform

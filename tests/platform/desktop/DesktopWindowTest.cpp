#include "platform/desktop/DesktopWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// Unsets environment variables for the life of the object, and puts them back.
class WithoutEnvironment {
public:
  explicit WithoutEnvironment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      _saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(name);
    }
  }
  ~WithoutEnvironment() {
    for (const auto& [name, value] : _saved)
      if (value) setenv(name.c_str(), value->c_str(), 1);
  }

private:
  std::map<std::string, std::optional<std::string>> _saved;
};

// A newcomer's machine without X or Wayland: the window is refused as "no display" at once,
// without SDL probing its drivers (which prints "XDG_RUNTIME_DIR is invalid" on the way).
TEST(DesktopWindow, WithoutAnyDisplayAWindowIsNoDisplayAndSdlSaysNothing) {
  const WithoutEnvironment clean{"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
  platform::DesktopWindow::OpenError error = platform::DesktopWindow::OpenError::None;
  std::string message;
  testing::internal::CaptureStderr();
  const auto window = platform::DesktopWindow::Open({}, &error, &message);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(error, platform::DesktopWindow::OpenError::NoDisplay);
  EXPECT_NE(message.find("no display"), std::string::npos) << message;
  EXPECT_EQ(printed.find("XDG_RUNTIME_DIR"), std::string::npos) << printed;

  // Off screen still works without any of them.
  platform::WindowOptions offscreen;
  offscreen.offscreen = true;
  testing::internal::CaptureStderr();
  EXPECT_NE(platform::DesktopWindow::Open(offscreen, &error, &message), nullptr) << message;
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("XDG_RUNTIME_DIR"), std::string::npos);
}

}  // namespace

/*
 * Opens the desktop front end, first making sure the code behind it is in the process. The weak
 * symbol tells whether that code is already linked in; if not, a module is looked for relative to
 * the running executable and loaded. The load has to come before the call into the platform, since
 * that call needs the module's symbols. A failed load comes back as a null front end with an error
 * and a reason.
 */
#include "app/WindowStack.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>

// Defined by the window stack (DesktopRuntime.cpp): present when it is linked in or loaded.
extern "C" void gunner_window_stack() __attribute__((weak));

namespace app {

namespace {

constexpr const char* kModule = "libgunner_window.so";

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  // The link gives the executable's real path, so the search does not depend on the working
  // directory.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

bool LoadWindowStack(std::string& reason) {
  static bool loaded = false;
  // An undefined weak function has a null address, so testing the name is a test for presence. The
  // flag covers a module loaded by an earlier call; failures are not remembered, so a later call
  // searches again.
  if (loaded || gunner_window_stack) return true;
  const std::filesystem::path folder = ExecutableFolder();
  const std::array<std::filesystem::path, 2> candidates{folder / kModule, folder / ".." / "lib" / "gunner" / kModule};
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::exists(candidate, ec)) continue;
    // Global: the executable's calls into the stack are bound to it when first made.
    if (dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
      loaded = true;
      return true;
    }
    const char* why = dlerror();
    reason = candidate.string() + ": " + (why ? why : "cannot be loaded");
    // A module that exists but does not load ends the search, which keeps its reason from being
    // replaced by the "not beside" message.
    return false;
  }
  reason = std::string(kModule) + " is not beside the executable nor in ../lib/gunner";
  return false;
}

}  // namespace

std::unique_ptr<platform::FrontEnd> OpenDesktopRuntime(const platform::DesktopOptions& options,
                                                        platform::DesktopWindow::OpenError* error,
                                                        std::string* message) {
  std::string reason;
  if (!LoadWindowStack(reason)) {
    // Both out parameters may be null.
    if (error) *error = platform::DesktopWindow::OpenError::Failed;
    if (message) *message = "the window stack cannot be loaded (" + reason + ")";
    return nullptr;
  }
  return platform::OpenDesktopFrontEnd(options, error, message);
}

}  // namespace app

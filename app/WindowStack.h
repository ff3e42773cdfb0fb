#pragma once
// Opening the desktop runtime, with the window stack loaded on demand.
//
// The `gunner` executable is linked without the window stack (SDL, OpenGL, fonts and the
// libraries behind them): a headless run starts without loading any of them. The first window
// or off-screen context loads it as a module (libgunner_window.so, beside the executable or in
// ../lib/gunner of its install tree); its symbols then serve the executable's calls into it.
// Programs linked with the window stack itself (the tests, the benchmarks) open it directly.

#include <memory>
#include <string>

#include "platform/desktop/DesktopRuntime.h"

namespace app {

// The desktop runtime (as its front end), after loading the window stack if this program was linked
// without it. A module that cannot be loaded is a failure (OpenError::Failed) with dlopen's reason.
std::unique_ptr<platform::FrontEnd> OpenDesktopRuntime(const platform::DesktopOptions& options,
                                                        platform::DesktopWindow::OpenError* error,
                                                        std::string* message);

}  // namespace app

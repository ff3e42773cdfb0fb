#pragma once
// The body of `gunner`: builds the engine, lets the content install itself, and runs the frame
// loop in a window or headless.
//
// Window: a real clock paced to the engine's target frame rate, SDL input, until the window is
// closed, the game asks to quit or --seconds have run. When no display can be opened the run
// says so and goes on headless.
// Headless: a virtual clock at --fps, nothing drawn unless a screenshot is asked for (then an
// off-screen context renders the frame at --shot-at). At exit it prints one line of JSON to
// `out`: {"frames":N,"gameSeconds":S, ...} with the fields the content adds through onSummary,
// then "stateHash", a hash of the state of every frame (StateHash.h). A window run prints the
// same line at exit, with its frame statistics (FrameStats.h).
// The input script plays in either mode. Exit codes: 0 done, 1 failure (renderer, screenshot,
// content that cannot run: AppContext::Fail), 2 bad input (an unreadable or bad script).

#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "platform/base/Signal.h"
#include "platform/core/Engine.h"

namespace app {

struct AppContext {
  platform::Engine& engine;
  const AppOptions& options;
  bool headless;
  // Raised at the end of a headless run, to add fields to the summary line.
  platform::Signal<nlohmann::ordered_json&> onSummary;
  // Set by the content when the run cannot go on (no level can be loaded): the run ends after
  // the frame, says why in one line on the error stream and exits with 1.
  std::string failure;
  void Fail(std::string why) {
    if (failure.empty()) failure = std::move(why);
    engine.RequestQuit();
  }
};

// Builds the start-up content on the fresh engine (scenes, objects, services).
using ContentInstaller = std::function<void(AppContext&)>;

int AppMain(const AppOptions& options, const ContentInstaller& install, std::ostream& out, std::ostream& err);
// Parses the command line, then AppMain on std::cout and std::cerr.
int RunFromCommandLine(int argc, const char* const* argv, const ContentInstaller& install);

}  // namespace app

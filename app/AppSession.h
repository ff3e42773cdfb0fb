#pragma once
// One run of the game on a fresh engine, whatever runtime hosts it: the engine on the device's
// clock (a virtual one at --fps when headless), the engine modules, the content, the input
// script, the frame loop with the state hash and the frame statistics, and the summary line.
// The desktop's AppMain loops it to the end; the browser's page runs one frame per animation
// frame and reads the summary at any moment.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppMain.h"
#include "app/FrameStats.h"
#include "app/StateHash.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/FrontEnd.h"

namespace app {

class AppSession {
public:
  // `frontEnd` may be null (a headless run without a screenshot); it outlives the session.
  // `stopRequested` ends the loop from outside (a signal); may be empty. `prepare` runs on the
  // engine once its modules are installed and before the content (the runtime's sound device, say);
  // when it returns false nothing more is set up and the session is not Ready().
  AppSession(const AppOptions& options, bool headless, platform::FrontEnd* frontEnd,
             std::optional<platform::InputScript> script, const ContentInstaller& install,
             std::function<bool()> stopRequested = {},
             const std::function<bool(platform::Engine&)>& prepare = {});
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  platform::Engine& Engine() { return _engine; }
  // False when `prepare` refused the run: there is no content and no loop.
  bool Ready() const { return _loop != nullptr; }
  platform::FrameLoop& Loop() { return *_loop; }
  // Tells the engine that the application quits (records save), unless the device already did.
  void Finish();
  bool Finished() const { return _finished; }
  // The summary line as it stands now: frames, game time, the frame statistics, what the content
  // adds, the state hash.
  nlohmann::ordered_json Summary();
  // Whether a run prints its summary at exit: headless runs, and window runs that counted frames.
  // Why the content stopped the run (AppContext::Fail); empty when it did not.
  const std::string& Failure() const { return _context.failure; }
  bool PrintsSummary() const { return _headless || _frameStats.CountedFrames() > 0; }

private:
  // --hash-trace: the frame's hash line, and the change trace turned on for the frames asked.
  void TraceFrame(const AppOptions::FrameRange& range);

  platform::Engine _engine;
  AppContext _context;
  bool _headless;
  platform::FrontEnd* _frontEnd;
  StateHash _stateHash;
  FrameStats _frameStats;
  std::unique_ptr<platform::FrameLoop> _loop;
  bool _finished = false;
};

}  // namespace app

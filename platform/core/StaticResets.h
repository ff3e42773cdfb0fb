#pragma once
// The one list of process-wide state. Every static the engine, the framework and the game keep
// (event channels, singletons, registries, service slots, caches, preferences, randomness)
// registers a reset here, so that a test, a replay or a new run starts from a clean slate with
// one call. The host's own configuration (the log's sinks, the data directory override) is not
// on the list: the test harness or the command line sets it around the run.

#include <functional>

namespace platform {

class StaticResets {
public:
  // Returns a dummy value so a reset can be registered from a namespace-scope initialiser.
  static bool Register(std::function<void()> reset);
  // Runs every registered reset, then the engine's own (templates, scene registry, settings
  // assets, preferences, randomness).
  static void RunAll();
};

}  // namespace platform

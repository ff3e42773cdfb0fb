#pragma once
// Every static the engine, the framework and the game keep (event channels, singletons,
// registries, service slots) registers a reset here, so that a test or a replay can start from
// a clean slate with one call.

#include <functional>

namespace platform {

class StaticResets {
public:
  // Returns a dummy value so a reset can be registered from a namespace-scope initialiser.
  static bool Register(std::function<void()> reset);
  static void RunAll();
};

}  // namespace platform

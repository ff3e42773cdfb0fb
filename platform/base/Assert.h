#pragma once
// The assert channel: for the program's own mistakes, such as a template built without the
// component its code needs, or a negative size handed over by code. A mistake in designer data or
// by the player is not an assert: it logs its own clear message and goes on with a default.
//
// A failed assert writes its message to the log at the assert level, then
//  - calls the installed handler, when there is one (the test harness installs one that fails
//    the running test), and returns to the caller;
//  - otherwise aborts in a debug build (NDEBUG not defined);
//  - otherwise (a release build) returns to the caller, which gives up the operation as it would
//    for any failure: a player's session never stops on an assert.
//
//   if (!platform::Assert::That(size >= 0, "[Grid] The board size is negative")) return;
//   if (!tile) {
//     platform::Assert::Fail("[Grid] The tile template \"" + name + "\" gives no GridTile");
//     continue;
//   }

#include <functional>
#include <string_view>

namespace platform {

class Assert {
public:
  // Reports `message` when `condition` is false; returns `condition`.
  static bool That(bool condition, std::string_view message) {
    if (!condition) Fail(message);
    return condition;
  }
  static void Fail(std::string_view message);

  using Handler = std::function<void(std::string_view message)>;
  // Replaces the handler (null: none) and returns the one it replaces.
  static Handler SetHandler(Handler handler);
  static int FailureCount();
  // No handler, the failure count back to 0.
  static void Reset();
};

}  // namespace platform

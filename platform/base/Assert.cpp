/*
 * Counts and logs a failure before handing it to the handler, so both are done even if the handler
 * throws. The state is a function-local static, built on first use, so a failure during another
 * file's static initialisation can already use it.
 */
#include "platform/base/Assert.h"

#include <cstdlib>
#include <utility>

#include "platform/base/Log.h"

namespace platform {

namespace {

struct AssertState {
  Assert::Handler handler;
  int failures = 0;
};

AssertState& State() {
  static AssertState state;
  return state;
}

}  // namespace

void Assert::Fail(std::string_view message) {
  AssertState& state = State();
  ++state.failures;
  Log::Write(LogType::Assert, message);
  if (state.handler) {
    // A copy: the handler may replace itself.
    Handler handler = state.handler;
    handler(message);
    return;
  }
#ifndef NDEBUG
  std::abort();
#endif
}

Assert::Handler Assert::SetHandler(Handler handler) { return std::exchange(State().handler, std::move(handler)); }

int Assert::FailureCount() { return State().failures; }

void Assert::Reset() {
  State().handler = nullptr;
  State().failures = 0;
}

}  // namespace platform

/*
 * Keeps the latest stop signal in one process-wide atomic, which a handler fills and the frame
 * loop can poll; each object saves the previous handlers on construction and restores them on
 * destruction, so nested objects must unwind in reverse order.
 */
#include "app/StopSignals.h"

#include <atomic>

namespace app {

namespace {

std::atomic<int> received{0};
// A handler may interrupt any instruction, so a store that took a lock could deadlock.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) { received.store(signal, std::memory_order_relaxed); }

}  // namespace

void StopSignals::Clear() { received.store(0); }

StopSignals::StopSignals() {
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, &_previousTerm);
  sigaction(SIGINT, &action, &_previousInt);
}

StopSignals::~StopSignals() {
  sigaction(SIGTERM, &_previousTerm, nullptr);
  sigaction(SIGINT, &_previousInt, nullptr);
}

int StopSignals::Received() { return received.load(std::memory_order_relaxed); }

}  // namespace app

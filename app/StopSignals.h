#pragma once
// SIGTERM and SIGINT ask the run to stop: the frame loop ends as if the player quit (the quit is
// notified, so records save), and a headless run still prints its summary line. While an object
// lives its handlers replace the previous ones (the window library's included); they are put
// back when it goes. A run installs them first thing, and again once the window library has
// started (it installs its own).

#include <csignal>

namespace app {

class StopSignals {
public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop, or 0. Kept until Clear (a new run), across nested objects.
  static int Received();
  static void Clear();

private:
  struct sigaction _previousTerm {};
  struct sigaction _previousInt {};
};

}  // namespace app

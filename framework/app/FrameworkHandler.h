#pragma once
// One step of a start-up or reload chain. A step finishes by calling Continue() (run the next
// step, then report to the owning sequence) or aborts the chain with Interrupt().

#include <functional>
#include <memory>

namespace framework::app {

class FrameworkHandler {
public:
  virtual ~FrameworkHandler() = default;

  virtual void Execute() = 0;

  void SetNext(FrameworkHandler* next) { nextHandler = next; }
  // Runs the next step first, then tells the sequence whether there was one.
  void Continue();
  // Aborts the chain: the next step is not run.
  void Interrupt();

  FrameworkHandler* nextHandler = nullptr;
  std::function<void(bool hasNext)> Ended;
};

}  // namespace framework::app

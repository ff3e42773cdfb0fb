#include "framework/app/FrameworkHandler.h"

namespace framework::app {

void FrameworkHandler::Continue() {
  // Copy first: the next step may stop the sequence and with it this step's callback.
  FrameworkHandler* next = nextHandler;
  auto ended = Ended;
  if (next) next->Execute();
  if (ended) ended(next != nullptr);
}

void FrameworkHandler::Interrupt() {
  auto ended = Ended;
  if (ended) ended(false);
}

}  // namespace framework::app

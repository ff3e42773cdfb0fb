#pragma once
// An ordered chain of FrameworkHandler steps. Only one sequence is registered at a time:
// constructing a new one stops the previous one (its steps still waiting are not cancelled;
// only their link to the sequence is cut).

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "framework/app/FrameworkHandler.h"
#include "platform/base/Signal.h"

namespace framework::app {

class FrameworkSequence : public std::enable_shared_from_this<FrameworkSequence> {
public:
  static constexpr bool ALLOW_MULTIPLE_SEQUENCE = false;

  // A sequence lives until its chain has ended (or Reset()), so that a waiting step of a
  // stopped one is still there when its wait completes. The chain has ended when a step ends it
  // (Interrupt, or Continue from the last step) or when its last step has run and returned: a
  // last step does not wait, as nothing follows it. An ended sequence goes at a Create of a
  // later frame (one of its steps may still be on the stack in this one).
  static std::shared_ptr<FrameworkSequence> Create();
  ~FrameworkSequence();

  FrameworkSequence& Next(std::unique_ptr<FrameworkHandler> handler);
  FrameworkSequence& Insert(int index, std::unique_ptr<FrameworkHandler> handler);
  template <class T>
  FrameworkSequence& InsertAfter(std::unique_ptr<FrameworkHandler> handler) {
    return InsertRelative(typeid(T), std::move(handler), 1);
  }
  template <class T>
  FrameworkSequence& InsertBefore(std::unique_ptr<FrameworkHandler> handler) {
    return InsertRelative(typeid(T), std::move(handler), 0);
  }

  void Start();
  void Stop();

  int Count() const { return static_cast<int>(_handlers.size()); }
  FrameworkHandler* At(int index) const;

  platform::Sink<>& End = _end;

  static std::shared_ptr<FrameworkSequence> LastSequence();
  static void SetLastSequence(std::shared_ptr<FrameworkSequence> sequence);
  // Forgets every sequence (tests).
  static void Reset();

private:
  FrameworkSequence() = default;
  FrameworkSequence& InsertRelative(std::type_index type, std::unique_ptr<FrameworkHandler> handler, int offset);
  void ProcessHandlers();

  std::vector<std::unique_ptr<FrameworkHandler>> _handlers;
  std::optional<uint64_t> _endedAtFrame;  // the frame its chain ended (see Create)

protected:
  // Raised by this class alone; others subscribe through the sinks above.
  platform::Signal<> _end;
};

}  // namespace framework::app

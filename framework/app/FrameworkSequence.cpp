#include "framework/app/FrameworkSequence.h"

#include "platform/base/Log.h"
#include "platform/core/Time.h"
#include "platform/core/StaticResets.h"

namespace framework::app {
namespace {
std::shared_ptr<FrameworkSequence>& Last() {
  static std::shared_ptr<FrameworkSequence> last;
  return last;
}
// Every sequence stays alive until its chain has ended: a step of a stopped sequence may still
// be waiting for its callback (a load, a transition) and must be there when it comes. Ended
// chains are let go by the next Create in a later frame, so that none of their steps is still
// on the call stack and the list does not grow with every reload.
std::vector<std::shared_ptr<FrameworkSequence>>& Kept() {
  static std::vector<std::shared_ptr<FrameworkSequence>> kept;
  return kept;
}
const bool s_reset = platform::StaticResets::Register([] { FrameworkSequence::Reset(); });
}  // namespace

std::shared_ptr<FrameworkSequence> FrameworkSequence::Create() {
  std::shared_ptr<FrameworkSequence> sequence(new FrameworkSequence());
  if (auto previous = Last(); previous && !ALLOW_MULTIPLE_SEQUENCE) {
    platform::Log::Warning("[Framework] Interrupt previous sequence because another one has started");
    previous->Stop();
  }
  Last() = sequence;
  const uint64_t frame = platform::Time::FrameCount();
  std::erase_if(Kept(), [frame](const auto& kept) { return kept->_endedAtFrame && *kept->_endedAtFrame < frame; });
  Kept().push_back(sequence);
  return sequence;
}

FrameworkSequence::~FrameworkSequence() = default;

FrameworkSequence& FrameworkSequence::Next(std::unique_ptr<FrameworkHandler> handler) {
  _handlers.push_back(std::move(handler));
  ProcessHandlers();
  return *this;
}

FrameworkSequence& FrameworkSequence::Insert(int index, std::unique_ptr<FrameworkHandler> handler) {
  if (index < 0 || index > Count()) {
    platform::Log::Errorf("[Framework] Cant insert handler at index {}", index);
    return *this;
  }
  _handlers.insert(_handlers.begin() + index, std::move(handler));
  ProcessHandlers();
  return *this;
}

FrameworkSequence& FrameworkSequence::InsertRelative(std::type_index type, std::unique_ptr<FrameworkHandler> handler,
                                                     int offset) {
  for (size_t i = 0; i < _handlers.size(); ++i) {
    const FrameworkHandler& h = *_handlers[i];
    if (std::type_index(typeid(h)) == type) return Insert(static_cast<int>(i) + offset, std::move(handler));
  }
  platform::Log::Error("[Framework] Cant insert handler because specified type is not found");
  return *this;
}

void FrameworkSequence::ProcessHandlers() {
  std::weak_ptr<FrameworkSequence> self = weak_from_this();
  for (size_t i = 0; i < _handlers.size(); ++i) {
    const bool last = i + 1 == _handlers.size();
    const bool nextIsLast = i + 2 == _handlers.size();
    _handlers[i]->nextHandler = last ? nullptr : _handlers[i + 1].get();
    _handlers[i]->Ended = [self, last, nextIsLast](bool hasNext) {
      auto sequence = self.lock();
      if (!sequence) return;
      if (hasNext) {
        // The last step has run and returned: the chain is done (a last step has nothing to
        // wait for, nothing follows it), and a later Create may let the sequence go.
        if (nextIsLast && !sequence->_endedAtFrame) sequence->_endedAtFrame = platform::Time::FrameCount();
        return;
      }
      sequence->_endedAtFrame = platform::Time::FrameCount();
      if (!last) sequence->Stop();  // the last step ending is the chain's natural end, not a stop
    };
  }
}

void FrameworkSequence::Start() {
  if (_handlers.empty()) {
    _endedAtFrame = platform::Time::FrameCount();
    return;
  }
  auto keepAlive = shared_from_this();  // a step may replace the registered sequence
  _handlers.front()->Execute();
  if (_handlers.size() == 1 && !_endedAtFrame) _endedAtFrame = platform::Time::FrameCount();
}

void FrameworkSequence::Stop() {
  auto keepAlive = shared_from_this();
  _end.Raise();
  Last().reset();
}

FrameworkHandler* FrameworkSequence::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return _handlers[static_cast<size_t>(index)].get();
}

std::shared_ptr<FrameworkSequence> FrameworkSequence::LastSequence() { return Last(); }
void FrameworkSequence::SetLastSequence(std::shared_ptr<FrameworkSequence> sequence) { Last() = std::move(sequence); }
void FrameworkSequence::Reset() {
  Last().reset();
  Kept().clear();
}

}  // namespace framework::app

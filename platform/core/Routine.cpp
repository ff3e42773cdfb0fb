/*
 * Runs coroutines in numbered slots and resumes them when their waits are over. Start puts a
 * routine in a slot and runs it at once; a co_await then writes its wait into that slot, and the
 * two resume passes compare it with the clock from SetClock. A nested routine shares its root's
 * slot, whose leaf is the frame to resume next. A slot that is being resumed is not freed on the
 * spot: Free leaves a stop request for Resume to act on.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace platform {
namespace {
// Slack for rounding: a wake time of 10.25 counts as reached at 10.2499995, so a tiny error does
// not cost another frame.
constexpr double kTimeEpsilon = 1e-6;
// In front of every frame: the room it lives in, or null for a heap frame.
constexpr std::size_t kFrameHeader = alignof(std::max_align_t);
static_assert(sizeof(void*) <= kFrameHeader);
}  // namespace

struct RoutineFrame::Block {
  bool frameLive = false;
  bool ownerGone = false;
  alignas(std::max_align_t) std::byte bytes[kFrameHeader + kBytes];
};

RoutineFrame::RoutineFrame() : _block(new Block) {
  if (Engine* engine = Engine::Current()) {
    _scheduler = &engine->routines();
    _scheduler->Reserve();
  }
}

RoutineFrame::~RoutineFrame() {
  if (_scheduler) _scheduler->Unreserve();
  if (_block->frameLive) _block->ownerGone = true;
  else delete _block;
}

bool RoutineFrame::InUse() const { return _block->frameLive; }

// The room is used if it is empty and the frame fits: 384 bytes go in, 385 go to the heap. The
// pointer written in front, the block's address or null, is how FreeFrame tells the two apart.
void* RoutineFrame::AllocateFrame(RoutineFrame* room, std::size_t size) {
  if (room && !room->_block->frameLive && size <= kBytes) {
    Block* block = room->_block;
    block->frameLive = true;
    std::memcpy(block->bytes, &block, sizeof block);
    return block->bytes + kFrameHeader;
  }
  auto* raw = static_cast<std::byte*>(::operator new(kFrameHeader + size));
  Block* none = nullptr;
  std::memcpy(raw, &none, sizeof none);
  return raw + kFrameHeader;
}

void RoutineFrame::FreeFrame(void* frame, std::size_t) noexcept {
  std::byte* raw = static_cast<std::byte*>(frame) - kFrameHeader;
  Block* block = nullptr;
  std::memcpy(&block, raw, sizeof block);
  if (!block) {
    ::operator delete(raw);
    return;
  }
  block->frameLive = false;
  // With its owner gone, nothing else holds the block, so the ending frame must delete it.
  if (block->ownerGone) delete block;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = other._handle;
    other._handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

namespace {

// "platform::Routine Host::Fire(int)" -> "Host::Fire".
std::string_view RoutineName(const char* function) {
  std::string_view name = function ? function : "";
  const size_t open = name.find('(');
  if (open != std::string_view::npos) name = name.substr(0, open);
  constexpr std::string_view kReturnType = "platform::Routine ";
  if (name.starts_with(kReturnType)) name.remove_prefix(kReturnType.size());
  else if (const size_t space = name.find(' '); space != std::string_view::npos) name.remove_prefix(space + 1);
  return name.empty() ? std::string_view("a routine") : name;
}

}  // namespace

// Runs while the exception is being handled, so a bare throw can fetch it again. The second name
// is the root's, not the direct parent's: if A awaits B, B awaits C and C throws, the log names C,
// started from A.
void Routine::promise_type::unhandled_exception() {
  failed = true;
  std::string where = "Routine ";
  where += RoutineName(function);
  if (parent && scheduler) {
    where += " (started from ";
    where += RoutineName(scheduler->At(entry).root.promise().function);
    where += ")";
  }
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(where + " stopped by an exception: " + e.what());
  } catch (...) {
    Log::Error(where + " stopped by an unknown exception");
  }
}

// A nested routine that succeeded jumps to its parent within the same resume. A root, failed or
// not, returns to Resume, which finds it done and frees the slot.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // Free is reached from inside the running resume, so it just marks the slot; Resume then
  // destroys the root and, with it, the nested frames.
  if (p.failed && p.parent) {
    // The parent is not resumed: the whole chain stops with the routine that threw.
    if (p.scheduler) p.scheduler->Free(p.entry);
    return std::noop_coroutine();
  }
  if (p.parent) {
    // If the finished child stayed the leaf, the parent's next wait would resume the wrong frame.
    if (p.scheduler) p.scheduler->At(p.entry).leaf = p.parent;
    return p.parent;
  }
  if (p.scheduler) p.scheduler->OnRootFinished(p.entry);
  return std::noop_coroutine();
}

// The child was created suspended, so its body starts here, in the same frame as the co_await.
std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle) noexcept {
  promise_type& childPromise = child._handle.promise();
  childPromise.scheduler = parent->scheduler;
  childPromise.entry = parent->entry;
  childPromise.parent = Handle::from_promise(*parent);
  if (parent->scheduler) parent->scheduler->At(parent->entry).leaf = child._handle;
  return child._handle;
}

// Records a wait in the slot, stamped with the current frame and step so that the pass now running
// cannot resume it again. The setup argument sees the slot as e.
#define GUNNER_ROUTINE_WAIT(kindValue, setup)                     \
  if (scheduler) {                                                \
    RoutineScheduler::Entry& e = scheduler->At(entry);            \
    e.wait = RoutineScheduler::Wait::kindValue;                   \
    e.stampFrame = scheduler->_frame;                             \
    e.stampStep = scheduler->_step;                               \
    setup;                                                        \
  }                                                               \
  return WaitAwaiter{this};

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
  GUNNER_ROUTINE_WAIT(Seconds, e.wakeTime = scheduler->_gameTime + w.seconds)
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
  GUNNER_ROUTINE_WAIT(RealSeconds, e.wakeTime = scheduler->_realTime + w.seconds)
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  GUNNER_ROUTINE_WAIT(Frame, (void)0)
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextPhysicsStep) {
  GUNNER_ROUTINE_WAIT(PhysicsStep, (void)0)
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
  GUNNER_ROUTINE_WAIT(Until, e.predicate = std::move(w.predicate))
}
#undef GUNNER_ROUTINE_WAIT

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

void RoutineScheduler::SetClock(double gameTime, double realTime, uint64_t frame, uint64_t physicsStep) {
  _gameTime = gameTime;
  _realTime = realTime;
  _frame = frame;
  _step = physicsStep;
}

// Runs the routine up to its first wait before returning, so a short one may already be over when
// the caller gets its handle. An empty routine gives an invalid handle.
RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
  if (!routine.Valid()) return {};
  uint32_t slot;
  if (!_free.empty()) {
    slot = _free.back();
    _free.pop_back();
  } else {
    slot = static_cast<uint32_t>(_entries.size());
    if (!_spare.empty()) {
      _entries.push_back(std::move(_spare.back()));
      _spare.pop_back();
    } else {
      _entries.push_back(std::make_unique<Entry>());
    }
  }
  Entry& e = At(slot);
  e.root = routine.Release();
  e.leaf = e.root;
  e.owner = owner;
  e.wait = Wait::None;
  e.active = true;
  e.stopRequested = false;
  e.root.promise().scheduler = this;
  e.root.promise().entry = slot;
  ++_running;
  ++_runningByOwner[owner.index % kOwnerBuckets];
  // Built before Resume, because freeing the slot raises its generation.
  RoutineHandle handle{slot, e.generation};
  Resume(slot);
  return handle;
}

// The old wait is cleared before the leaf runs, because the routine's next co_await writes into
// the same fields.
void RoutineScheduler::Resume(uint32_t slot) {
  Entry* e = &At(slot);
  e->wait = Wait::None;
  e->predicate = nullptr;
  e->resuming = true;
  std::coroutine_handle<> leaf = e->leaf;
  leaf.resume();
  e = &At(slot);  // the entry list may have grown while the routine ran
  e->resuming = false;
  if (e->active && (e->stopRequested || e->root.done())) Free(slot);
}

void RoutineScheduler::OnRootFinished(uint32_t slot) { At(slot).wait = Wait::None; }

// A frame that is still executing cannot be destroyed, so its routine gets a stop request and runs
// on to its next suspension.
void RoutineScheduler::Free(uint32_t slot) {
  Entry& e = At(slot);
  if (!e.active) return;
  if (e.resuming) {
    e.stopRequested = true;
    return;
  }
  e.active = false;
  ++e.generation;
  e.wait = Wait::None;
  e.predicate = nullptr;
  Routine::Handle root = e.root;
  e.root = {};
  e.leaf = {};
  --_runningByOwner[e.owner.index % kOwnerBuckets];
  e.owner = {};
  --_running;
  _free.push_back(slot);
  // Destroyed last, once the slot is back in order, because destructors of the routine's locals
  // may call into the scheduler.
  if (root) root.destroy();
}

// A routine with a stop request counts as ended, even if it is still executing.
bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
  if (handle.slot >= _entries.size()) return false;
  const Entry& e = *_entries[handle.slot];
  return e.active && !e.stopRequested && e.generation == handle.generation;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (IsRunning(handle)) Free(handle.slot);
}

void RoutineScheduler::StopAll(ObjectId owner) {
  // Every component stops its routines when it is switched off: with none running, or none in
  // the owner's bucket, there is nothing to look for.
  if (_running == 0 || _runningByOwner[owner.index % kOwnerBuckets] == 0) return;
  for (uint32_t i = 0; i < _entries.size(); ++i)
    if (_entries[i]->active && _entries[i]->owner == owner) Free(i);
}

void RoutineScheduler::StopEverything() {
  for (uint32_t i = 0; i < _entries.size(); ++i)
    if (_entries[i]->active) Free(i);
}

namespace {
template <class V>
void Provide(V& list, size_t size) {
  if (list.capacity() < size) list.reserve(std::max(size, 2 * list.capacity()));
}
}  // namespace

void RoutineScheduler::Reserve() {
  ++_reserved;
  // With 3 running and 2 reserved, 5 entries are wanted; free slots and spares count towards them.
  const size_t wanted = static_cast<size_t>(_running + _reserved);
  while (_entries.size() + _spare.size() < wanted) _spare.push_back(std::make_unique<Entry>());
  const size_t total = _entries.size() + _spare.size();
  Provide(_entries, total);
  Provide(_free, total);
}

void RoutineScheduler::Unreserve() { --_reserved; }

int RoutineScheduler::CountOwnedBy(ObjectId owner) const {
  int n = 0;
  for (const auto& e : _entries) n += (e->active && !e->stopRequested && e->owner == owner);
  return n;
}

// The list may grow during the loop. A routine started here that now waits is visited too, but its
// stamp is the current frame, so it is skipped.
void RoutineScheduler::ResumeFrameWaits() {
  for (uint32_t i = 0; i < _entries.size(); ++i) {
    Entry& e = At(i);
    if (!e.active || e.resuming || e.stampFrame >= _frame) continue;
    bool ready = false;
    switch (e.wait) {
      case Wait::Frame: ready = true; break;
      case Wait::Seconds: ready = _gameTime + kTimeEpsilon >= e.wakeTime; break;
      case Wait::RealSeconds: ready = _realTime + kTimeEpsilon >= e.wakeTime; break;
      case Wait::Until: ready = !e.predicate || e.predicate(); break;
      default: break;
    }
    if (ready) Resume(i);
  }
}

// A wait entered in step 5 goes on in step 6 at the earliest.
void RoutineScheduler::ResumePhysicsWaits() {
  for (uint32_t i = 0; i < _entries.size(); ++i) {
    Entry& e = At(i);
    if (e.active && !e.resuming && e.wait == Wait::PhysicsStep && e.stampStep < _step) Resume(i);
  }
}

}  // namespace platform

#pragma once
// Timed routines: C++20 coroutines resumed by the engine's scheduler.
//
//   Routine ShootingEnum() {
//     co_await WaitSeconds{0.25f};   // game time
//     co_await NextFrame{};          // a later frame, never inside the current call
//     co_await NextPhysicsStep{};
//     co_await WaitUntil{[this] { return _ready; }};
//     co_await OtherRoutine();       // runs a nested routine to its end
//   }
//
// A routine is started by a component (or any engine object) and belongs to it: it stops when
// stopped by handle, on StopAllRoutines, or when its owner is disabled or destroyed.
//
// An exception that leaves a routine is logged once, as an error naming that routine (and the
// routine it was started from), and stops the whole chain: a parent awaiting a nested routine that
// threw does not go on.
//
// A routine's frame is a heap block, unless the routine is a free function whose first parameter
// is a RoutineFrame&: its frame is then built inside that room (see RoutineFrame), so an object
// that starts the same routine again and again allocates nothing once the room exists.
//
//   Routine AttackEnum(RoutineFrame&, Zombie& zombie) { ... }
//   StartRoutine(AttackEnum(_attackFrame, *this));

#include <array>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

struct WaitSeconds {
  float seconds = 0;
};
struct WaitRealSeconds {
  float seconds = 0;
};
struct NextFrame {};
struct NextPhysicsStep {};
struct WaitUntil {
  std::function<bool()> predicate;
};

class RoutineScheduler;

// Room for the frame of one routine at a time, owned by the object that starts it and allocated
// with it. A routine built while the room is taken (or too large for it) goes to the heap as
// usual. Made while an engine is current, the room also keeps an entry of that engine's scheduler
// ready for its routine, so starting it allocates nothing at all; such a room must be owned by an
// object of that engine (the scheduler outlives them all). The room may die before the frame in
// it (its owner destroyed while a routine is still being resumed): the frame then frees the room
// when it ends.
class RoutineFrame {
public:
  static constexpr std::size_t kBytes = 384;

  RoutineFrame();
  ~RoutineFrame();
  RoutineFrame(const RoutineFrame&) = delete;
  RoutineFrame& operator=(const RoutineFrame&) = delete;

  // True while a routine's frame lives in the room.
  bool InUse() const;

  // The allocation functions of every routine frame; `room` may be null.
  static void* AllocateFrame(RoutineFrame* room, std::size_t size);
  static void FreeFrame(void* frame, std::size_t size) noexcept;

private:
  struct Block;
  Block* _block;
  RoutineScheduler* _scheduler = nullptr;
};

class Routine {
public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t entry = UINT32_MAX;
    std::coroutine_handle<> parent;
    const char* function;  // the coroutine's signature, to name it in the log
    bool failed = false;

#if defined(__cpp_lib_source_location)
    // The default argument is taken where the coroutine builds its promise: inside the coroutine.
    promise_type(std::source_location where = std::source_location::current())
        : function(where.function_name()) {}
#else
    // A standard library without source locations (libstdc++ under clang 14): a generic name.
    promise_type() : function("routine") {}
#endif

    static void* operator new(std::size_t size) { return RoutineFrame::AllocateFrame(nullptr, size); }
    template <class... Args>
    static void* operator new(std::size_t size, RoutineFrame& room, Args&...) {
      return RoutineFrame::AllocateFrame(&room, size);
    }
    static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrame::FreeFrame(frame, size); }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
      promise_type* promise;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(WaitSeconds w);
    WaitAwaiter await_transform(WaitRealSeconds w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(NextPhysicsStep);
    WaitAwaiter await_transform(WaitUntil w);

    struct NestedAwaiter;
    NestedAwaiter await_transform(Routine child);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool Valid() const { return static_cast<bool>(_handle); }

private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : _handle(h) {}
  Handle Release() {
    Handle h = _handle;
    _handle = {};
    return h;
  }
  Handle _handle;
};

struct Routine::promise_type::NestedAwaiter {
  Routine child;
  promise_type* parent;
  bool await_ready() const noexcept { return !child._handle || child._handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parentHandle) noexcept;
  void await_resume() const noexcept {}
};

inline Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine child) {
  return NestedAwaiter{std::move(child), this};
}

struct RoutineHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  bool Valid() const { return slot != UINT32_MAX; }
  void Clear() { *this = RoutineHandle{}; }
};

// Owns every running routine of one engine. Resumed by the engine's frame: physics-step waits
// in the fixed step, all other waits after the frame's updates.
class RoutineScheduler {
public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Clock values the scheduler compares waits against, set by the engine each frame.
  void SetClock(double gameTime, double realTime, uint64_t frame, uint64_t physicsStep);

  RoutineHandle Start(Routine routine, ObjectId owner);
  bool IsRunning(const RoutineHandle& handle) const;
  void Stop(const RoutineHandle& handle);
  void StopAll(ObjectId owner);
  void StopEverything();
  int RunningCount() const { return _running; }
  int CountOwnedBy(ObjectId owner) const;

  // Keeps one more routine startable without allocating, for as long as the reservation holds:
  // the entries made for it are taken only where a new entry would have been made.
  void Reserve();
  void Unreserve();

  void ResumeFrameWaits();
  void ResumePhysicsWaits();

private:
  friend struct Routine::promise_type;
  enum class Wait : uint8_t { None, Frame, Seconds, RealSeconds, PhysicsStep, Until };
  struct Entry {
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    ObjectId owner;
    uint32_t generation = 1;
    Wait wait = Wait::None;
    bool active = false;
    bool resuming = false;
    bool stopRequested = false;
    double wakeTime = 0;
    uint64_t stampFrame = 0;
    uint64_t stampStep = 0;
    std::function<bool()> predicate;
  };

  void Resume(uint32_t slot);
  void Free(uint32_t slot);
  void OnRootFinished(uint32_t slot);
  Entry& At(uint32_t slot) { return *_entries[slot]; }

  std::vector<std::unique_ptr<Entry>> _entries;
  std::vector<uint32_t> _free;
  std::vector<std::unique_ptr<Entry>> _spare;  // made for reservations, not yet given a slot
  int _reserved = 0;
  int _running = 0;
  // Running routines by the low bits of their owner's index: StopAll of an owner with none in
  // its bucket (a component switched off that never started one, say) looks no further.
  static constexpr uint32_t kOwnerBuckets = 1024;
  std::array<uint32_t, kOwnerBuckets> _runningByOwner{};
  double _gameTime = 0;
  double _realTime = 0;
  uint64_t _frame = 0;
  uint64_t _step = 0;
};

}  // namespace platform

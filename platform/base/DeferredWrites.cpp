#include "platform/base/DeferredWrites.h"

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

#include "platform/base/Storage.h"

#if !defined(__EMSCRIPTEN__)
#include <condition_variable>
#include <thread>
#endif

namespace platform {

namespace {

DeferredWrites*& ActiveSlot() {
  static DeferredWrites* active = nullptr;
  return active;
}

// The files whose stale temporaries this process removed (a forked process starts its own list).
struct Cleaned {
  std::mutex mutex;
  std::set<std::string> files;
  pid_t by = 0;
};

Cleaned& TheCleaned() {
  static Cleaned* cleaned = new Cleaned;  // used until the very end; never destroyed
  return *cleaned;
}

void ForgetCleaned() {
  Cleaned& c = TheCleaned();
  std::lock_guard lock(c.mutex);
  c.files.clear();
}

struct Job {
  std::string path;
  std::string text;
  std::chrono::steady_clock::time_point queuedAt;  // of the first text still waiting
};

// What both kinds share: one job per file, in order; the failures not taken yet; the files whose
// failure a Queue has not told yet.
struct Jobs {
  std::deque<Job> queue;
  std::vector<WriteFailure> failures;
  std::set<std::string> failedFiles;

  bool Add(const std::string& path, std::string text, std::chrono::steady_clock::time_point now) {
    const bool failedBefore = failedFiles.erase(path) > 0;
    auto queued = std::find_if(queue.begin(), queue.end(), [&](const Job& j) { return j.path == path; });
    if (queued != queue.end()) queued->text = std::move(text);
    else queue.push_back({path, std::move(text), now});
    return !failedBefore;
  }
  void Written(Job& job, bool ok, std::string reason) {
    if (ok) return;
    failedFiles.insert(job.path);
    failures.push_back({std::move(job.path), std::move(reason)});
  }
};

// The main thread writes at idle time.
class AtIdleWrites final : public DeferredWrites {
public:
  ~AtIdleWrites() override { FlushAll(); }

  bool Queue(const std::string& path, std::string text) override { return _jobs.Add(path, std::move(text), {}); }

  void Flush(const std::string& path) override {
    auto it = std::find_if(_jobs.queue.begin(), _jobs.queue.end(), [&](const Job& j) { return j.path == path; });
    if (it == _jobs.queue.end()) return;
    Job job = std::move(*it);
    _jobs.queue.erase(it);
    WriteOne(job);
  }

  void FlushAll() override {
    while (!_jobs.queue.empty()) {
      Job job = std::move(_jobs.queue.front());
      _jobs.queue.pop_front();
      WriteOne(job);
    }
  }

  void Idle() override { FlushAll(); }

  std::vector<WriteFailure> TakeFailures() override { return std::exchange(_jobs.failures, {}); }

private:
  void WriteOne(Job& job) {
    std::string reason;
    const bool ok = WriteReplacing(job.path, job.text, &reason);
    _jobs.Written(job, ok, std::move(reason));
  }

  Jobs _jobs;
};

#if !defined(__EMSCRIPTEN__)

// One writer thread; the main thread only queues and waits.
class ThreadedWrites final : public DeferredWrites {
public:
  explicit ThreadedWrites(std::chrono::milliseconds gather) : _gather(gather), _thread([this] { Run(); }) {}

  ~ThreadedWrites() override {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_one();
    _thread.join();  // the thread writes what is left first
  }

  bool Queue(const std::string& path, std::string text) override {
    std::lock_guard lock(_mutex);
    const bool ok = _jobs.Add(path, std::move(text), std::chrono::steady_clock::now());
    _wake.notify_one();
    return ok;
  }

  void Flush(const std::string& path) override {
    std::unique_lock lock(_mutex);
    ++_waiting;
    _wake.notify_one();
    _done.wait(lock, [&] { return !Pending(path); });
    --_waiting;
  }

  void FlushAll() override {
    std::unique_lock lock(_mutex);
    ++_waiting;
    _wake.notify_one();
    _done.wait(lock, [&] { return _jobs.queue.empty() && _inFlight.empty(); });
    --_waiting;
  }

  void Idle() override {}

  std::vector<WriteFailure> TakeFailures() override {
    std::lock_guard lock(_mutex);
    return std::exchange(_jobs.failures, {});
  }

private:
  bool Pending(const std::string& path) const {
    return _inFlight == path ||
           std::any_of(_jobs.queue.begin(), _jobs.queue.end(), [&](const Job& j) { return j.path == path; });
  }

  void Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [&] { return _stopping || !_jobs.queue.empty(); });
      if (_jobs.queue.empty()) return;  // stopping, nothing left
      _wake.wait_until(lock, _jobs.queue.front().queuedAt + _gather, [&] { return _stopping || _waiting > 0; });
      Job job = std::move(_jobs.queue.front());
      _jobs.queue.pop_front();
      _inFlight = job.path;
      lock.unlock();
      std::string reason;
      const bool ok = WriteReplacing(job.path, job.text, &reason);
      lock.lock();
      _inFlight.clear();
      _jobs.Written(job, ok, std::move(reason));
      _done.notify_all();
    }
  }

  const std::chrono::milliseconds _gather;
  std::mutex _mutex;
  std::condition_variable _wake;  // a job came, a flush waits, or the thread is to stop
  std::condition_variable _done;  // a job ended
  Jobs _jobs;
  std::string _inFlight;  // the file the thread is writing, empty when none
  bool _stopping = false;
  int _waiting = 0;  // Flush() / FlushAll() calls waiting: write without gathering
  std::thread _thread;  // last: starts once the rest is ready
};

#endif

}  // namespace

DeferredWrites::DeferredWrites() {
  ForgetCleaned();  // a new run
  ActiveSlot() = this;
}

DeferredWrites::~DeferredWrites() {
  if (ActiveSlot() == this) ActiveSlot() = nullptr;
}

DeferredWrites* DeferredWrites::Active() { return ActiveSlot(); }

std::unique_ptr<DeferredWrites> DeferredWrites::Make() {
#if defined(__EMSCRIPTEN__)
  return MakeAtIdle();
#else
  return MakeThreaded();
#endif
}

std::unique_ptr<DeferredWrites> DeferredWrites::MakeThreaded(std::chrono::milliseconds gather) {
#if defined(__EMSCRIPTEN__)
  (void)gather;
  return MakeAtIdle();  // no threads in a page without cross-origin isolation
#else
  return std::make_unique<ThreadedWrites>(gather);
#endif
}

std::unique_ptr<DeferredWrites> DeferredWrites::MakeAtIdle() { return std::make_unique<AtIdleWrites>(); }

bool WriteReplacing(const std::string& path, std::string_view text, std::string* reason) {
  bool first = false;
  {
    Cleaned& c = TheCleaned();
    std::lock_guard lock(c.mutex);
    if (c.by != ::getpid()) {
      c.files.clear();
      c.by = ::getpid();
    }
    first = c.files.insert(path).second;
  }
  Storage& storage = Storage::Current();
  if (first) storage.RemoveStaleTemporaries(path);
  return storage.WriteAtomic(path, text, reason);
}

void StorageIdle() {
  if (DeferredWrites* writes = DeferredWrites::Active()) writes->Idle();
  Storage::Current().Commit();
}

void StorageSettle(bool force) {
  if (DeferredWrites* writes = DeferredWrites::Active()) writes->FlushAll();
  Storage::Current().Commit(force);
}

}  // namespace platform

#include "framework/save/SaveWriter.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/FileSystem.h"
#include "platform/base/Log.h"

namespace framework::save {
namespace {

using Clock = std::chrono::steady_clock;

// How long a queued text waits for newer ones of the same file before it is written. Each
// durable replace costs the disk two flushes; a game saving on every kill would otherwise flush
// hundreds of times a wall second when it runs faster than real time.
constexpr auto kGather = std::chrono::milliseconds(50);

struct Job {
  std::string path;
  std::string text;
  Clock::time_point queuedAt;  // of the first text still waiting
};

struct Failure {
  std::string path;
  std::string reason;
};

struct Writer {
  std::mutex mutex;
  std::condition_variable wake;  // a job came, or the thread is to stop
  std::condition_variable done;  // a job ended
  std::deque<Job> queue;         // at most one job per file
  std::string inFlight;          // the file the thread is writing, empty when none
  std::vector<Failure> failures;     // not logged yet
  std::set<std::string> failedFiles;  // not told to a Write() of the file yet
  bool stopping = false;
  int waiting = 0;  // Flush() / FlushAll() calls waiting: write without gathering
  std::thread thread;
  // Files whose stale temporaries this process removed (touched by the writing thread only; a
  // forked process starts its own list).
  std::set<std::string> cleaned;
  pid_t cleanedBy = 0;

  bool Pending(const std::string& path) const {
    return inFlight == path || std::any_of(queue.begin(), queue.end(), [&](const Job& j) { return j.path == path; });
  }
};

// Never destroyed: the background is turned off before the process ends.
Writer& TheWriter() {
  static Writer* writer = new Writer;
  return *writer;
}

bool WriteNow(Writer& w, const std::string& path, const std::string& text, std::string& reason) {
  if (w.cleanedBy != ::getpid()) {
    w.cleaned.clear();
    w.cleanedBy = ::getpid();
  }
  if (w.cleaned.insert(path).second) platform::RemoveStaleTemporaries(path);
  return platform::WriteFileAtomic(path, text, &reason);
}

void LogFailure(const std::string& path, const std::string& reason) {
  platform::Log::Error("[Save] Error, fail to save file at " + path + ": " + reason);
}

void Run(Writer& w) {
  std::unique_lock lock(w.mutex);
  for (;;) {
    w.wake.wait(lock, [&] { return w.stopping || !w.queue.empty(); });
    if (w.queue.empty()) return;  // stopping, nothing left
    w.wake.wait_until(lock, w.queue.front().queuedAt + kGather, [&] { return w.stopping || w.waiting > 0; });
    Job job = std::move(w.queue.front());
    w.queue.pop_front();
    w.inFlight = job.path;
    lock.unlock();
    std::string reason;
    const bool written = WriteNow(w, job.path, job.text, reason);
    lock.lock();
    w.inFlight.clear();
    if (!written) {
      w.failedFiles.insert(job.path);
      w.failures.push_back({std::move(job.path), std::move(reason)});
    }
    w.done.notify_all();
  }
}

// Logs the failures seen so far.
void LogFailures(Writer& w, std::unique_lock<std::mutex>& lock) {
  std::vector<Failure> failures;
  failures.swap(w.failures);
  lock.unlock();
  for (const Failure& f : failures) LogFailure(f.path, f.reason);
  lock.lock();
}

}  // namespace

bool SaveWriter::Write(const std::filesystem::path& filePath, std::string text) {
  Writer& w = TheWriter();
  const std::string path = filePath.string();
  if (!w.thread.joinable()) {
    std::string reason;
    if (WriteNow(w, path, text, reason)) return true;
    LogFailure(path, reason);
    return false;
  }
  // What can fail at once is told at once: a folder that cannot be made.
  const std::filesystem::path folder = filePath.has_parent_path() ? filePath.parent_path() : ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    LogFailure(path, "cannot create directory '" + folder.string() + "'");
    return false;
  }
  std::unique_lock lock(w.mutex);
  LogFailures(w, lock);
  const bool failedBefore = w.failedFiles.erase(path) > 0;
  auto queued = std::find_if(w.queue.begin(), w.queue.end(), [&](const Job& j) { return j.path == path; });
  if (queued != w.queue.end()) queued->text = std::move(text);
  else w.queue.push_back({path, std::move(text), Clock::now()});
  w.wake.notify_one();
  return !failedBefore;
}

void SaveWriter::Flush(const std::filesystem::path& filePath) {
  Writer& w = TheWriter();
  if (!w.thread.joinable()) return;
  const std::string path = filePath.string();
  std::unique_lock lock(w.mutex);
  ++w.waiting;
  w.wake.notify_one();
  w.done.wait(lock, [&] { return !w.Pending(path); });
  --w.waiting;
  LogFailures(w, lock);
}

void SaveWriter::FlushAll() {
  Writer& w = TheWriter();
  if (!w.thread.joinable()) return;
  std::unique_lock lock(w.mutex);
  ++w.waiting;
  w.wake.notify_one();
  w.done.wait(lock, [&] { return w.queue.empty() && w.inFlight.empty(); });
  --w.waiting;
  LogFailures(w, lock);
}

void SaveWriter::SetBackground(bool on) {
  Writer& w = TheWriter();
  if (on == w.thread.joinable()) return;
  if (on) {
    w.stopping = false;
    w.cleaned.clear();  // a new run
    w.thread = std::thread([&w] { Run(w); });
    return;
  }
  {
    std::lock_guard lock(w.mutex);
    w.stopping = true;
  }
  w.wake.notify_one();
  w.thread.join();
  std::unique_lock lock(w.mutex);
  LogFailures(w, lock);
  w.failedFiles.clear();  // logged; the foreground tells its own failures
}

bool SaveWriter::Background() { return TheWriter().thread.joinable(); }

}  // namespace framework::save

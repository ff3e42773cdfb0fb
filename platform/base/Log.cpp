/*
 * Takes log messages, prints them to stderr and hands them to registered callbacks, with one
 * process-wide state behind a mutex. Write copies the listener list and the sink flag under the
 * lock but prints and delivers after releasing it, so a callback can itself log, or add and remove
 * listeners. LogCapture sits on top as an ordinary listener: its constructor registers a callback
 * that stores messages, and its destructor removes that callback by id.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// The flag is atomic because Write tests it without the lock, while RemoveListener and Reset set
// it with the lock held.
struct ListenerSlot {
  int id = 0;
  Log::Listener listener;
  std::atomic<bool> removed{false};
};

struct LogState {
  std::recursive_mutex mutex;
  // Slots are shared so a delivery in progress keeps its own snapshot of the list.
  std::vector<std::shared_ptr<ListenerSlot>> listeners;
  // Reset leaves this counter running, so an id handed out before a Reset does not match a
  // listener added after it.
  int nextId = 1;
  bool stderrSink = true;
  bool debugEnabled = false;
};

// The state is built on first use, so code that logs during static initialization finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view Log::TypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "error";
    case LogType::Assert: return "assert";
    case LogType::Warning: return "warning";
    case LogType::Log: return "log";
    case LogType::Exception: return "exception";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "log";
}

void Log::Write(LogType type, std::string_view message) {
  LogState& state = State();
  std::vector<std::shared_ptr<ListenerSlot>> snapshot;
  bool toStderr = false;
  {
    std::lock_guard lock(state.mutex);
    snapshot = state.listeners;
    toStderr = state.stderrSink;
  }
  if (toStderr) {
    std::string_view name = TypeName(type);
    // A string_view need not end in a null character, so the precision bounds how much is read;
    // printf requires it as an int.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
  }
  for (const auto& slot : snapshot) {
    // Tested right before the call, so a listener removed by an earlier one in this loop is
    // skipped. The snapshot's shared_ptr keeps the callback alive even if its slot has left the
    // list.
    if (!slot->removed) slot->listener(type, message);
  }
}

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }

void Log::Debug(std::string_view m) {
  if (IsDebugEnabled()) Write(LogType::Log, m);
}

void Log::SetDebugEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().debugEnabled = enabled;
}

bool Log::IsDebugEnabled() {
  std::lock_guard lock(State().mutex);
  return State().debugEnabled;
}

int Log::AddListener(Listener listener) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  auto slot = std::make_shared<ListenerSlot>();
  slot->id = state.nextId++;
  slot->listener = std::move(listener);
  state.listeners.push_back(std::move(slot));
  return state.listeners.back()->id;
}

void Log::RemoveListener(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  auto it = std::find_if(state.listeners.begin(), state.listeners.end(),
                         [id](const auto& slot) { return slot->id == id; });
  if (it == state.listeners.end()) return;
  (*it)->removed = true;
  state.listeners.erase(it);
}

int Log::ListenerCount() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return static_cast<int>(state.listeners.size());
}

void Log::SetStderrSink(bool on) {
  std::lock_guard lock(State().mutex);
  State().stderrSink = on;
}

void Log::Reset() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Clearing the list alone would not stop a delivery in progress, which walks its own copy, so
  // the shared slots are flagged first.
  for (auto& slot : state.listeners) slot->removed = true;
  state.listeners.clear();
  state.stderrSink = true;
  state.debugEnabled = false;
}

LogCapture::LogCapture() {
  // The callback holds this object's address, so the capture must stay in place until its
  // destructor has removed the listener.
  _listenerId = Log::AddListener(
      [this](LogType type, std::string_view message) { _messages.emplace_back(type, std::string(message)); });
}

LogCapture::~LogCapture() { Log::RemoveListener(_listenerId); }

const std::vector<std::pair<LogType, std::string>>& LogCapture::Messages() const { return _messages; }

// An empty substring matches any message, so the result is then true as soon as one is recorded.
bool LogCapture::Contains(std::string_view substring) const {
  return std::any_of(_messages.begin(), _messages.end(),
                     [substring](const auto& m) { return m.second.find(substring) != std::string::npos; });
}

int LogCapture::Count(LogType type) const {
  return static_cast<int>(
      std::count_if(_messages.begin(), _messages.end(), [type](const auto& m) { return m.first == type; }));
}

void LogCapture::Clear() { _messages.clear(); }

}  // namespace platform

/*
 * Funnels all log calls into one Write, which prints to stderr and then raises the message to the
 * subscribers. One process-wide state holds the subscribers and the two switches, and the methods
 * here that touch it take its recursive mutex first. LogCapture is an ordinary client: it
 * subscribes on construction and keeps copies of what it receives.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace platform {

namespace {

struct LogState {
  // Held through a delivery: listeners are called one message at a time, and a listener that
  // logs or changes the listeners re-enters on its own thread.
  std::recursive_mutex mutex;
  Signal<LogType, std::string_view> listeners;
  bool stderrSink = true;
  bool debugEnabled = false;
};

// Built on first use, so code that logs during static initialisation finds it ready; the language
// makes that first construction thread-safe.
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
  // Reached only by a value outside the enum, such as a cast integer.
  return "log";
}

void Log::Write(LogType type, std::string_view message) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.stderrSink) {
    std::string_view name = TypeName(type);
    // A string_view need not end in a null character, so the precision passes its length.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
  }
  state.listeners.Raise(type, message);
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

LogListener Log::AddListener(Listener listener) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return LogListener(state.listeners.Subscribe(std::move(listener)));
}

// Taking the mutex makes a removal from another thread wait for a delivery in progress, so what
// the listener captured can be destroyed once this returns.
void Log::Disconnect(Connection& connection) {
  std::lock_guard lock(State().mutex);
  connection.Disconnect();
}

int Log::ListenerCount() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return static_cast<int>(state.listeners.SubscriberCount());
}

void Log::SetStderrSink(bool on) {
  std::lock_guard lock(State().mutex);
  State().stderrSink = on;
}

void Log::Reset() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.listeners.Clear();
  state.stderrSink = true;
  state.debugEnabled = false;
}

LogCapture::LogCapture() {
  // The text is copied because the view may point into a temporary, as it does for Infof.
  _listener = Log::AddListener(
      [this](LogType type, std::string_view message) { _messages.emplace_back(type, std::string(message)); });
}

// Members die in reverse order of declaration: _listener disconnects before _messages, which its
// callback writes to, is gone.
LogCapture::~LogCapture() = default;

const std::vector<std::pair<LogType, std::string>>& LogCapture::Messages() const { return _messages; }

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

#pragma once

// The engine's log. Every message goes to the stderr sink (unless turned off) and to each
// listener. Listeners added or removed while a message is being delivered take effect from
// the next message; a listener removed mid-delivery is not called again for that message.
// Any thread may write: deliveries are serialised, and a listener may itself log.
//
// Our own messages are built with fmt: Log::Errorf("Physics: layer {} is not a layer", layer).
// Floats keep the six decimals of "{:f}" where a message has always shown them that way;
// designer strings (from data) go through Format::Composite instead.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Signal.h"

namespace platform {

class LogListener;

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
public:
  static void Write(LogType type, std::string_view message);
  static void Info(std::string_view m);
  static void Warning(std::string_view m);
  static void Error(std::string_view m);
  // Delivered as LogType::Log, only while debug messages are enabled.
  static void Debug(std::string_view m);
  static void SetDebugEnabled(bool enabled);

  template <class... Args>
  static void Infof(fmt::format_string<Args...> format, Args&&... args) {
    Info(fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warningf(fmt::format_string<Args...> format, Args&&... args) {
    Warning(fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Errorf(fmt::format_string<Args...> format, Args&&... args) {
    Error(fmt::format(format, std::forward<Args>(args)...));
  }
  // Formats nothing while debug messages are off.
  template <class... Args>
  static void Debugf(fmt::format_string<Args...> format, Args&&... args) {
    if (IsDebugEnabled()) Debug(fmt::format(format, std::forward<Args>(args)...));
  }
  static bool IsDebugEnabled();

  using Listener = std::function<void(LogType, std::string_view message)>;
  // The listener stays until the returned handle is reset or destroyed.
  [[nodiscard]] static LogListener AddListener(Listener listener);
  static int ListenerCount();

  // On by default: one "[error] message" line per message on stderr.
  static void SetStderrSink(bool on);

  // Removes every listener and restores the defaults.
  static void Reset();

  static std::string_view TypeName(LogType type);

private:
  friend class LogListener;
  static void Disconnect(Connection& connection);
};

// A scoped log listener: it stops listening when reset or destroyed (on any thread).
class LogListener {
public:
  LogListener() = default;
  ~LogListener() { Reset(); }
  LogListener(LogListener&& other) noexcept : _connection(std::exchange(other._connection, {})) {}
  LogListener& operator=(LogListener&& other) noexcept {
    if (this != &other) {
      Reset();
      _connection = std::exchange(other._connection, {});
    }
    return *this;
  }
  LogListener(const LogListener&) = delete;
  LogListener& operator=(const LogListener&) = delete;

  void Reset() { Log::Disconnect(_connection); }
  bool IsListening() const { return _connection.IsConnected(); }

private:
  friend class Log;
  explicit LogListener(Connection connection) : _connection(std::move(connection)) {}
  Connection _connection;
};

// Records every message written while it is alive (for tests).
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::pair<LogType, std::string>>& Messages() const;
  bool Contains(std::string_view substring) const;
  int Count(LogType type) const;
  void Clear();

private:
  std::vector<std::pair<LogType, std::string>> _messages;
  LogListener _listener;
};

}  // namespace platform

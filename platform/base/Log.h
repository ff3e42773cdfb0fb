#pragma once

// The engine's log. Every message goes to the stderr sink (unless turned off) and to each
// listener. Listeners added or removed while a message is being delivered take effect from
// the next message; a listener removed mid-delivery is not called again for that message.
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

namespace platform {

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
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  static int ListenerCount();

  // On by default: one "[error] message" line per message on stderr.
  static void SetStderrSink(bool on);

  // Removes every listener and restores the defaults.
  static void Reset();

  static std::string_view TypeName(LogType type);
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
  int _listenerId = 0;
};

}  // namespace platform

#pragma once
// Analytics: design events (a name, optionally a value) and progression events (a status and
// one or two progression names, such as "Level_0001" then "Part_0002"). Sends are
// fire-and-forget: a backend never reports an error to its caller.

#include <optional>
#include <string_view>

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete" or "fail".
const char* ProgressionStatusName(ProgressionStatus status);

class IAnalytics {
public:
  virtual ~IAnalytics() = default;
  virtual void DesignEvent(std::string_view eventName, std::optional<float> value = std::nullopt) = 0;
  // An empty `progression02` means the event has one progression name.
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                std::string_view progression02 = {}) = 0;
};

}  // namespace platform

#pragma once
// Analytics for tests: keeps every event in the order it was sent.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/Analytics.h"

namespace platform {

struct AnalyticsEvent {
  enum class Kind { Design, Progression };
  Kind kind = Kind::Design;
  std::string name;            // design events
  std::optional<float> value;  // design events
  ProgressionStatus status = ProgressionStatus::Start;
  std::string progression01, progression02;  // progression events; 02 may be empty
};

class RecordingAnalytics final : public IAnalytics {
public:
  void DesignEvent(std::string_view eventName, std::optional<float> value = std::nullopt) override;
  void ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                        std::string_view progression02 = {}) override;

  const std::vector<AnalyticsEvent>& Events() const { return _events; }
  // The names of the design events, in order.
  std::vector<std::string> DesignEventNames() const;
  // The last design event named `eventName`, or null.
  const AnalyticsEvent* FindDesignEvent(std::string_view eventName) const;
  void Clear() { _events.clear(); }

private:
  std::vector<AnalyticsEvent> _events;
};

}  // namespace platform

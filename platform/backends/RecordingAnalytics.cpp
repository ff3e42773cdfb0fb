/*
 * Stores events as owned copies in one list for both kinds, which preserves the order between
 * design and progression events.
 */
#include "platform/backends/RecordingAnalytics.h"

namespace platform {

void RecordingAnalytics::DesignEvent(std::string_view eventName, std::optional<float> value) {
  // Fields not set here keep their defaults, so readers must check kind first: a design event
  // still carries status Start.
  AnalyticsEvent& e = _events.emplace_back();
  e.kind = AnalyticsEvent::Kind::Design;
  e.name = eventName;
  e.value = value;
}

void RecordingAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02) {
  AnalyticsEvent& e = _events.emplace_back();
  e.kind = AnalyticsEvent::Kind::Progression;
  e.status = status;
  e.progression01 = progression01;
  e.progression02 = progression02;
}

std::vector<std::string> RecordingAnalytics::DesignEventNames() const {
  std::vector<std::string> names;
  for (const AnalyticsEvent& e : _events)
    if (e.kind == AnalyticsEvent::Kind::Design) names.push_back(e.name);
  return names;
}

const AnalyticsEvent* RecordingAnalytics::FindDesignEvent(std::string_view eventName) const {
  // Searching backwards makes the newest of several same-named events win. The pointer holds only
  // until another event is added or the list is cleared.
  for (auto it = _events.rbegin(); it != _events.rend(); ++it)
    if (it->kind == AnalyticsEvent::Kind::Design && it->name == eventName) return &*it;
  return nullptr;
}

}  // namespace platform

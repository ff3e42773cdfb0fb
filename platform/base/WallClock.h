#pragma once
// The calendar date and time of the device, for what a record stores as a date (the last time
// played, the name of a record kept aside): the one place above which no code reads the wall
// clock. A test installs a fixed source; the static reset puts the device's back.
// Nothing of a run's simulation may depend on it (the engine's clock is the run's time).

#include <functional>

namespace platform {

struct CalendarTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const CalendarTime&) const = default;
};

class WallClock {
public:
  // The device's time in its own time zone, and in UTC.
  static CalendarTime LocalNow();
  static CalendarTime UtcNow();
  // Replaces the device's clock: `source(utc)` gives the time in UTC (true) or local time.
  // Empty puts the device's clock back.
  static void SetSource(std::function<CalendarTime(bool utc)> source);
  static void Reset();  // the device's clock again (StaticResets)
};

}  // namespace platform

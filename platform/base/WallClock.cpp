/*
 * Gives the calendar time from one shared source function when one is set and from the system
 * clock otherwise; an empty function stands for the device's clock, which is how Reset works.
 */
#include "platform/base/WallClock.h"

#include <chrono>
#include <ctime>

namespace platform {
namespace {

std::function<CalendarTime(bool)>& Source() {
  static std::function<CalendarTime(bool)> source;
  return source;
}

CalendarTime DeviceNow(bool utc) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm t{};
  if (utc) gmtime_r(&now, &t);
  else localtime_r(&now, &t);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

CalendarTime Now(bool utc) {
  const auto& source = Source();
  return source ? source(utc) : DeviceNow(utc);
}

}  // namespace

CalendarTime WallClock::LocalNow() { return Now(false); }

CalendarTime WallClock::UtcNow() { return Now(true); }

void WallClock::Reset() { Source() = nullptr; }

void WallClock::SetSource(std::function<CalendarTime(bool)> source) { Source() = std::move(source); }

}  // namespace platform

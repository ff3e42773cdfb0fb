/*
 * Converts a calendar date to fixed-format text and back, and supplies the current local time.
 * Reading runs in two passes: the fields are cut one by one from the front of a shrinking view,
 * then the complete date is range-checked. Stored text that fails either pass gives the current
 * time. That time comes from one shared replaceable source, which a static reset empties so that
 * the system clock answers again.
 */
#include "game/core/SerializedDate.h"

#include <charconv>

#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/WallClock.h"
#include "platform/core/StaticResets.h"

namespace game::core {

namespace {

std::function<LocalDateTime()>& NowSource() {
  static std::function<LocalDateTime()> source;
  return source;
}

[[maybe_unused]] const bool registered = platform::StaticResets::Register([] { NowSource() = nullptr; });

LocalDateTime SystemNow() {
  const platform::CalendarTime now = platform::WallClock::LocalNow();
  return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must already be known to lie in 1..12.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads minDigits..maxDigits digits, then the separator (none at the end).
bool ReadField(std::string_view& text, int minDigits, int maxDigits, char separator, int& value) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // The digit cap also keeps the number within an int, which is why the conversion's result needs
  // no check.
  if (digits < static_cast<std::size_t>(minDigits) || digits > static_cast<std::size_t>(maxDigits)) return false;
  std::from_chars(text.data(), text.data() + digits, value);
  text.remove_prefix(digits);
  // The last field must use up the text, so "18:05:09x" is refused.
  if (separator == '\0') return text.empty();
  if (text.empty() || text.front() != separator) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::string SerializedDate::ToText(const LocalDateTime& d) {
  return platform::Format::Composite("{0:D2}/{1:D2}/{2:D4} {3:D2}:{4:D2}:{5:D2}", d.month, d.day, d.year, d.hour,
                                     d.minute, d.second);
}

bool SerializedDate::TryParse(std::string_view text, LocalDateTime& date) {
  // Parsing into a local leaves the caller's date untouched on failure.
  LocalDateTime d;
  if (!ReadField(text, 1, 2, '/', d.month) || !ReadField(text, 1, 2, '/', d.day) ||
      !ReadField(text, 4, 4, ' ', d.year) || !ReadField(text, 1, 2, ':', d.hour) ||
      !ReadField(text, 1, 2, ':', d.minute) || !ReadField(text, 1, 2, '\0', d.second))
    return false;
  // The month test must stay ahead of DaysInMonth, which relies on it. ReadField accepts no sign,
  // so the time fields need only an upper bound.
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) ||
      d.hour > 23 || d.minute > 59 || d.second > 59)
    return false;
  date = d;
  return true;
}

void SerializedDate::Set(const LocalDateTime& date) { sDate = ToText(date); }

LocalDateTime SerializedDate::Get() const {
  LocalDateTime date;
  if (TryParse(sDate, date)) return date;
  platform::Log::Error("cant parse " + sDate);
  return Now();
}

LocalDateTime SerializedDate::Now() {
  const auto& source = NowSource();
  return source ? source() : SystemNow();
}

void SerializedDate::SetNowSource(std::function<LocalDateTime()> source) { NowSource() = std::move(source); }

}  // namespace game::core

#pragma once
// A date and time stored as text inside a record. The text uses one fixed format whatever the
// device's language: the invariant culture's general date-and-time form "MM/dd/yyyy HH:mm:ss"
// (for example "03/07/2024 18:05:09"), in local time.
//
// The current date comes from a replaceable source (the system clock by default), so tests and
// replays can pin it.

#include <functional>
#include <string>
#include <string_view>

namespace game::core {

struct LocalDateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

class SerializedDate {
public:
  std::string sDate;

  void Set(const LocalDateTime& date);
  // The stored date; on text that does not parse, logs "cant parse <text>" and returns Now().
  LocalDateTime Get() const;

  static std::string ToText(const LocalDateTime& date);
  // Two-digit fields may have one digit; every field is range-checked (31/02 does not parse).
  static bool TryParse(std::string_view text, LocalDateTime& date);

  static LocalDateTime Now();
  // A null source restores the system clock.
  static void SetNowSource(std::function<LocalDateTime()> source);

  template <class V>
  void VisitFields(V& v) {
    v("sDate", sDate);
  }
};

}  // namespace game::core

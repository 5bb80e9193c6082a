#pragma once
// The local wall clock (date and time of day), behind one call. It never reads the
// machine's clock: it starts at a set moment and advances with unscaled engine time, so a
// run with the same start reads the same times. Every new world starts at kDefaultDate,
// kDefault.
#include <string>

namespace engine {

struct LocalTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

struct LocalDate {
  int year = 1;
  int month = 1;
  int day = 1;
  friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

struct LocalDateTime {
  LocalDate date;
  LocalTime time;
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class LocalClock {
 public:
  static constexpr LocalTime kDefault{12, 0, 0};
  static constexpr LocalDate kDefaultDate{2025, 1, 1};

  // The time of day now; it wraps past midnight into the next date.
  static LocalTime Now();
  static LocalDateTime NowDateTime();
  // From this moment the clock reads `t` on today's date and goes on from there. False,
  // changing nothing, for a time outside 00:00:00 to 23:59:59.
  static bool Set(const LocalTime& t);
  // The same with the date; false, changing nothing, for a date outside years 1 to 9999
  // or a day its month does not have.
  static bool SetDateTime(const LocalDateTime& t);
  // "HH:MM:SS" with two digits each; false, changing nothing, for anything else.
  static bool Parse(const char* text, LocalTime* out);
  // "YYYY-MM-DD HH:MM:SS" (or with 'T' between); false, changing nothing, for anything else.
  static bool ParseDateTime(const char* text, LocalDateTime* out);
  // The culture-invariant general pattern, "MM/dd/yyyy HH:mm:ss".
  static std::string InvariantText(const LocalDateTime& t);
};

}  // namespace engine

#pragma once
// The local wall clock (hour, minute, second), behind one call. It never reads the
// machine's clock: it starts at a set time and advances with unscaled engine time, so a
// run with the same start reads the same times. Every new world starts at kDefault.
namespace engine {

struct LocalTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class LocalClock {
 public:
  static constexpr LocalTime kDefault{12, 0, 0};

  // The time of day now; it wraps past midnight.
  static LocalTime Now();
  // From this moment the clock reads `t` and goes on from there. False, changing nothing,
  // for a time outside 00:00:00 to 23:59:59.
  static bool Set(const LocalTime& t);
  // "HH:MM:SS" with two digits each; false, changing nothing, for anything else.
  static bool Parse(const char* text, LocalTime* out);
};

}  // namespace engine

/*
 * Keeps a settable local date and time that advances with the engine's unscaled time. The state is
 * a start second, counted from 1970-01-01, and the engine time at which it was set; reading adds
 * the whole seconds passed since then and turns the sum back into a date and time. Setters and
 * parsers check their input first and return false without changing anything when it is malformed
 * or out of range.
 */
#include "engine/core/local_clock.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {

constexpr long long kDaySeconds = 24 * 60 * 60;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last. For 1970-01-01, y becomes 1969,
  // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalDate CivilFromDays(long long z) {
  // The inverse of DaysFromCivil: z = 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, so
  // day 1, month 1, and year 369 + 1600 + 1 = 1970.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return LocalDate{static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

long long SecondsOf(const LocalDateTime& t) {
  return DaysFromCivil(t.date.year, t.date.month, t.date.day) * kDaySeconds + t.time.hour * 3600LL +
         t.time.minute * 60LL + t.time.second;
}

struct ClockState {
  long long startSecond = SecondsOf({LocalClock::kDefaultDate, LocalClock::kDefault});
  double setAt = 0;  // unscaled engine time of the last Set
};

ClockState& S() {
  static ClockState state;
  // The static's initializer registers the reset once, on first use; the reset restores the
  // default start and a set time of 0.
  static const bool registered = (World::RegisterStaticReset([] { state = ClockState{}; }), true);
  (void)registered;
  return state;
}

bool Valid(const LocalTime& t) {
  return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

bool Valid(const LocalDate& d) {
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  // February gets its 29th day in 2000 and 2024 but not in 1900.
  return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

// `count` decimal digits at `text`; false for anything else.
bool Digits(const char* text, int count, int* out) {
  int v = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  *out = v;
  return true;
}

// The caller must have made sure that eight characters can be read at `text`. `out` is written
// only on success.
bool ParseTimeAt(const char* text, LocalTime* out) {
  if (text[2] != ':' || text[5] != ':') return false;
  LocalTime t;
  if (!Digits(text, 2, &t.hour) || !Digits(text + 3, 2, &t.minute) || !Digits(text + 6, 2, &t.second)) return false;
  if (!Valid(t)) return false;
  *out = t;
  return true;
}

}  // namespace

LocalDateTime LocalClock::NowDateTime() {
  const ClockState& s = S();
  const double passed = Time::unscaledTimeAsDouble() - s.setAt;
  // Whole seconds only; a clock read before its set moment stays at the set time.
  const long long whole = passed > 0 && std::isfinite(passed) ? static_cast<long long>(std::floor(passed)) : 0;
  const long long t = s.startSecond + whole;
  // Rounds down for moments before 1970 too: t = -1 gives day -1 and inDay 86399, which is
  // 23:59:59 on 1969-12-31. Plain division would give day 0 and a negative time.
  const long long days = t >= 0 ? t / kDaySeconds : (t - kDaySeconds + 1) / kDaySeconds;
  const long long inDay = t - days * kDaySeconds;
  // For inDay = 45296 this gives 12, 754 % 60 = 34 and 56, so 12:34:56.
  return LocalDateTime{CivilFromDays(days), LocalTime{static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                                                      static_cast<int>(inDay % 60)}};
}

LocalTime LocalClock::Now() { return NowDateTime().time; }

bool LocalClock::Set(const LocalTime& t) {
  if (!Valid(t)) return false;
  // Keeps the date the clock has reached by now, not the one it was last set to.
  return SetDateTime(LocalDateTime{NowDateTime().date, t});
}

bool LocalClock::SetDateTime(const LocalDateTime& t) {
  if (!Valid(t.time) || !Valid(t.date)) return false;
  ClockState& s = S();
  s.startSecond = SecondsOf(t);
  // Both fields must change together, or the time passed before this call would be added to the
  // new start.
  s.setAt = Time::unscaledTimeAsDouble();
  return true;
}

bool LocalClock::Parse(const char* text, LocalTime* out) {
  // The length is checked before ParseTimeAt reads at fixed offsets.
  if (!text || std::strlen(text) != 8) return false;
  return ParseTimeAt(text, out);
}

bool LocalClock::ParseDateTime(const char* text, LocalDateTime* out) {
  // The form is "2024-02-29 12:34:56", with a space or a 'T' at index 10 and the time from index
  // 11.
  if (!text || std::strlen(text) != 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T'))
    return false;
  LocalDateTime t;
  if (!Digits(text, 4, &t.date.year) || !Digits(text + 5, 2, &t.date.month) || !Digits(text + 8, 2, &t.date.day))
    return false;
  if (!Valid(t.date) || !ParseTimeAt(text + 11, &t.time)) return false;
  *out = t;
  return true;
}

std::string LocalClock::InvariantText(const LocalDateTime& t) {
  char text[32];
  // Month comes before day, on a 24-hour clock: 2 January 1970 at midnight gives "01/02/1970
  // 00:00:00".
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.date.month, t.date.day, t.date.year, t.time.hour,
                t.time.minute, t.time.second);
  return text;
}

}  // namespace engine

#include "engine/core/local_clock.h"

#include <cmath>
#include <cstring>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {

constexpr long long kDaySeconds = 24 * 60 * 60;

struct ClockState {
  long long startSecond = LocalClock::kDefault.hour * 3600 + LocalClock::kDefault.minute * 60;
  double setAt = 0;  // unscaled engine time of the last Set
};

ClockState& S() {
  static ClockState state;
  static const bool registered = (World::RegisterStaticReset([] { state = ClockState{}; }), true);
  (void)registered;
  return state;
}

bool Valid(const LocalTime& t) {
  return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

}  // namespace

LocalTime LocalClock::Now() {
  const ClockState& s = S();
  const double passed = Time::unscaledTimeAsDouble() - s.setAt;
  // Whole seconds only; a clock read before its set moment stays at the set time.
  const long long whole = passed > 0 && std::isfinite(passed) ? static_cast<long long>(std::floor(passed)) % kDaySeconds : 0;
  const long long t = (s.startSecond + whole) % kDaySeconds;
  return LocalTime{static_cast<int>(t / 3600), static_cast<int>(t / 60 % 60), static_cast<int>(t % 60)};
}

bool LocalClock::Set(const LocalTime& t) {
  if (!Valid(t)) return false;
  ClockState& s = S();
  s.startSecond = t.hour * 3600LL + t.minute * 60LL + t.second;
  s.setAt = Time::unscaledTimeAsDouble();
  return true;
}

bool LocalClock::Parse(const char* text, LocalTime* out) {
  if (!text || std::strlen(text) != 8 || text[2] != ':' || text[5] != ':') return false;
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    const char a = text[i * 3], b = text[i * 3 + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    parts[i] = (a - '0') * 10 + (b - '0');
  }
  const LocalTime t{parts[0], parts[1], parts[2]};
  if (!Valid(t)) return false;
  *out = t;
  return true;
}

}  // namespace engine

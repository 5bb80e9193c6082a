/*
 * Checks a clock of time and date that moves with the world's steps. A test sets a moment, steps
 * the world and reads the result back, or hands texts to the parsers. Setters and parsers report
 * bad input by returning false and leave the clock or the output as it was. The clock is reached
 * through static calls, but a new world puts it back to its default, so one test's time does not
 * leak into the next.
 */
#include <gtest/gtest.h>

#include "engine/core/local_clock.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

TEST(LocalClock, StartsFixedAndAdvancesWithUnscaledTimePastMidnight) {
  {
    World world(WorldOptions{0.5});
    EXPECT_EQ(LocalClock::Now(), LocalClock::kDefault);
    world.Step(3);  // 1.5 s: whole seconds only
    EXPECT_EQ(LocalClock::Now(), (LocalTime{12, 0, 1}));
    ASSERT_TRUE(LocalClock::Set({23, 59, 59}));
    EXPECT_EQ(LocalClock::Now(), (LocalTime{23, 59, 59}));
    // Two half seconds make the one second that is missing to midnight.
    world.Step(2);
    EXPECT_EQ(LocalClock::Now(), (LocalTime{0, 0, 0}));
    EXPECT_FALSE(LocalClock::Set({24, 0, 0}));
    EXPECT_FALSE(LocalClock::Set({1, -1, 0}));
    EXPECT_EQ(LocalClock::Now(), (LocalTime{0, 0, 0}));
  }
  // The last world left the clock at midnight, so the default can only come from a reset.
  World next;
  EXPECT_EQ(LocalClock::Now(), LocalClock::kDefault);
}

TEST(LocalClock, ParsesOnlyTwoDigitFields) {
  struct Case {
    const char* text;
    bool ok;
    LocalTime t;
  } cases[] = {
      {"09:05:30", true, {9, 5, 30}}, {"23:59:59", true, {23, 59, 59}}, {"00:00:00", true, {0, 0, 0}},
      {"24:00:00", false, {}},        {"12:60:00", false, {}},          {"9:05:30", false, {}},
      {"09:05:3a", false, {}},        {"09-05-30", false, {}},          {"09:05:30 ", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A marker that no row parses to: it must survive a failed parse, so the output may be written
    // only on success.
    LocalTime t{7, 7, 7};
    EXPECT_EQ(LocalClock::Parse(c.text, &t), c.ok);
    EXPECT_EQ(t, c.ok ? c.t : (LocalTime{7, 7, 7}));
  }
}

}  // namespace

namespace {

// The date turns with the time: month and year ends, leap days, and a set time keeps
// the date it was set on.
TEST(LocalClockDate, RollsOverDaysMonthsAndYears) {
  // One step is one second, just enough to carry 23:59:59 into the next day.
  World world(WorldOptions{1.0});
  EXPECT_EQ(LocalClock::NowDateTime(), (LocalDateTime{LocalClock::kDefaultDate, LocalClock::kDefault}));
  // The February rows cover the leap year rule: 2024 divides by 4, 1900 by 100 but not by 400, and
  // 2000 by 400, so only 1900 and 2023 go straight to March 1.
  struct Case {
    LocalDateTime set;
    LocalDate next;
  } cases[] = {{{{2025, 1, 31}, {23, 59, 59}}, {2025, 2, 1}},
               {{{2024, 2, 28}, {23, 59, 59}}, {2024, 2, 29}},
               {{{2023, 2, 28}, {23, 59, 59}}, {2023, 3, 1}},
               {{{1900, 2, 28}, {23, 59, 59}}, {1900, 3, 1}},
               {{{2000, 2, 28}, {23, 59, 59}}, {2000, 2, 29}},
               {{{2026, 12, 31}, {23, 59, 59}}, {2027, 1, 1}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(LocalClock::SetDateTime(c.set));
    world.Step();
    EXPECT_EQ(LocalClock::NowDateTime(), (LocalDateTime{c.next, {0, 0, 0}})) << LocalClock::InvariantText(c.set);
  }
  // Sets the time alone; the date stays at the 2027-01-01 that the last case rolled over to.
  ASSERT_TRUE(LocalClock::Set({6, 0, 0}));
  EXPECT_EQ(LocalClock::NowDateTime().date, (LocalDate{2027, 1, 1}));
  for (const LocalDateTime& bad : {LocalDateTime{{2025, 2, 29}, {}}, LocalDateTime{{2025, 13, 1}, {}},
                                   LocalDateTime{{0, 1, 1}, {}}, LocalDateTime{{2025, 4, 31}, {}},
                                   LocalDateTime{{2025, 1, 1}, {24, 0, 0}}})
    EXPECT_FALSE(LocalClock::SetDateTime(bad)) << LocalClock::InvariantText(bad);
  // The last refused value had a valid date and a bad hour, so this also shows that the date is
  // not stored before the time is checked.
  EXPECT_EQ(LocalClock::NowDateTime(), (LocalDateTime{{2027, 1, 1}, {6, 0, 0}}));
}

// A space or a T may part date and time. Fields need their full width, nothing may follow the
// seconds, and the day must exist in that year.
TEST(LocalClockDate, ParsesAndPrintsTheMoment) {
  struct Case {
    const char* text;
    bool ok;
    LocalDateTime t;
  } cases[] = {
      {"2026-12-27 17:05:09", true, {{2026, 12, 27}, {17, 5, 9}}},
      {"2024-02-29T00:00:00", true, {{2024, 2, 29}, {0, 0, 0}}},
      {"2025-02-29 00:00:00", false, {}},
      {"2026-12-27 24:00:00", false, {}},
      {"2026-1-27 17:05:09", false, {}},
      {"2026/12/27 17:05:09", false, {}},
      {"2026-12-27 17:05:09 ", false, {}},
      {"17:05:09", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LocalDateTime t{{7, 7, 7}, {7, 7, 7}};
    EXPECT_EQ(LocalClock::ParseDateTime(c.text, &t), c.ok);
    EXPECT_EQ(t, c.ok ? c.t : (LocalDateTime{{7, 7, 7}, {7, 7, 7}}));
  }
  // The month comes before the day, which 3 and 4 would reveal if swapped.
  EXPECT_EQ(LocalClock::InvariantText({{2026, 3, 4}, {5, 6, 7}}), "03/04/2026 05:06:07");
}

}  // namespace

/*
 * Steps a small game world through the clock's minute, hour, half-day and date changes, then
 * through its events and the labels and hands that show it. The tests share one static preferences
 * store, so the fixture empties it and the log before each test and demands a log without problems
 * afterwards. A clock loads its saved settings on its first world step, so fields set before that
 * step test start-up and fields set after it test running. The expected dates rest on one
 * calendar: a month ends after day 29 and a year after month 12. In twelve-hour mode the half
 * flips after 12:59, so afternoon 12 is the hour after midnight and morning 12 is noon.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/clock_widget.h"
#include "game/desktop/shell/system_clock.h"
#include "support/log_problems.h"

namespace {

using namespace engine;
using namespace game;

// Returns the text instead of a flag, so a failed comparison with the empty string prints what was
// logged.
std::string Problems() { return testing_support::LogProblems(); }

// A clock in a world of 0.1-second frames: at the default speed each frame adds one
// clock second.
class ClockTest : public ::testing::Test {
 protected:
  // Log and PlayerPrefs are static and outlive a fixture; without the clearing, keys saved by one
  // test would be restored by the clock of the next.
  ClockTest() : world(WorldOptions{0.1, 0}) {
    Log::Clear();
    PlayerPrefs::DeleteAll();
  }
  // The derived fixtures inherit this check, so a test that logs a problem fails even when its own
  // expectations hold.
  void TearDown() override { EXPECT_EQ(Problems(), ""); }

  // The object gets the name that widgets search for, so a widget with no clock assigned can find
  // this one. The step runs the clock's start-up, which restores or saves the preferences; pass
  // false when events or fields must be in place before that happens.
  Ref<SystemClock> MakeClock(bool started = true) {
    clock = GameObject::Create(ClockWidget::kClockObjectName)->AddComponent<SystemClock>();
    if (started) world.Step();
    return clock;
  }
  // Puts the clock one frame before the end of the given minute.
  void SetTime(bool twelve, bool afternoon, int hour, int minute, int day, int month, int year) {
    // The fields are written directly and after start-up, because start-up would replace them with
    // saved values or, for the day, with 1.
    clock->twelveHourMode = twelve;
    clock->afternoon = afternoon;
    clock->hour = hour;
    clock->minute = minute;
    clock->day = day;
    clock->month = month;
    clock->year = year;
    // A minute ends when the seconds reach 59. One frame takes 58 to 59, so the next step rolls
    // the minute over and leaves the seconds at 0.
    clock->seconds = 58.0f;
    // The first start stores 1 for the default afternoon half. A morning case needs the key
    // brought in line with the field, or it would begin with the two disagreeing.
    PlayerPrefs::SetInt(SystemClock::kAfternoonKey, afternoon ? 1 : 0);
  }

  // Declared before the clock reference, so it is destroyed after it.
  World world;
  Ref<SystemClock> clock;
};

TEST_F(ClockTest, ANewEventIsDatedTheFirstOfJanuary2019) {
  ClockEvent e;
  EXPECT_EQ(e.day, 1);
  EXPECT_EQ(e.month, 1);
  EXPECT_EQ(e.year, 2019);
  EXPECT_EQ(e.repeat, ClockEventRepeat::Once);
  // The sum is zero only if a new event has neither kind of listener, since both are counts.
  EXPECT_EQ(e.onTrigger.GetPersistentEventCount() + e.onTrigger.runtimeListenerCount(), 0);
  EXPECT_FALSE(e.linkedToAlarm);
}

// One minute roll-over: the clock before it, the clock after it, and which date keys it must
// store.
struct RollCase {
  const char* name;
  bool twelve, afternoon;
  int hour, minute, day, month, year;
  // after the minute ends
  int toHour, toDay, toMonth, toYear;
  bool toAfternoon;
  // Says whether the key must exist afterwards. A roll within the same day must leave both keys
  // absent, not rewrite them with the old value.
  bool dayWritten, yearWritten;
};
// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the clock fixture, so that each RollCase runs as its own test with a fresh
// world and empty preferences.
class ClockRollOver : public ClockTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(ClockRollOver, TheLastMinuteRollsTimeAndDateAndStoresWhatChanged) {
  const RollCase& c = GetParam();
  MakeClock();
  SetTime(c.twelve, c.afternoon, c.hour, c.minute, c.day, c.month, c.year);
  // Removed after start-up, which has already stored the year. A key found after the step must
  // therefore come from the roll-over itself.
  PlayerPrefs::DeleteKey(SystemClock::kDayKey);
  PlayerPrefs::DeleteKey(SystemClock::kYearKey);
  world.Step();

  EXPECT_EQ(clock->hour, c.toHour);
  EXPECT_EQ(clock->minute, 0);
  EXPECT_EQ(clock->seconds, 0.0f);
  EXPECT_EQ(clock->day, c.toDay);
  EXPECT_EQ(clock->month, c.toMonth);
  EXPECT_EQ(clock->year, c.toYear);
  EXPECT_EQ(clock->afternoon, c.toAfternoon);
  // The fallback of -1 is no valid minute, hour or half, so a missing key fails here and cannot
  // pass as 0.
  EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kMinuteKey, -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kHourKey, -1), c.toHour);
  EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kAfternoonKey, -1), c.toAfternoon ? 1 : 0);
  EXPECT_EQ(PlayerPrefs::HasKey(SystemClock::kDayKey), c.dayWritten);
  if (c.dayWritten) {
    EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kDayKey), c.toDay);
  }
  EXPECT_EQ(PlayerPrefs::HasKey(SystemClock::kYearKey), c.yearWritten);
  if (c.yearWritten) {
    EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kYearKey), c.toYear);
  }
  // The month key is checked only when the month changes; nothing is claimed about it in the other
  // cases.
  if (c.toMonth != c.month) {
    EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kMonthKey), c.toMonth);
  }
}

// The midnight cases show the carry: day 29 of month 12 in 2019 at 23:59 becomes day 1 of month 1
// in 2020 at 0:00. In 24-hour mode the afternoon flag follows the hour, turning on at 12 and off
// at 0. The names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockRollOver,
    ::testing::Values(
        RollCase{"H24_Midnight", false, true, 23, 59, 5, 3, 2019, 0, 6, 3, 2019, false, true, false},
        RollCase{"H24_Noon", false, false, 11, 59, 5, 3, 2019, 12, 5, 3, 2019, true, false, false},
        RollCase{"H24_PlainHour", false, false, 8, 59, 5, 3, 2019, 9, 5, 3, 2019, false, false, false},
        RollCase{"H24_LastDayOfMonth", false, true, 23, 59, 29, 3, 2019, 0, 1, 4, 2019, false, true, false},
        RollCase{"H24_LastDayOfYear", false, true, 23, 59, 29, 12, 2019, 0, 1, 1, 2020, false, true, true},
        // After afternoon 12:59 comes morning 1:00 of the next day...
        RollCase{"H12_AfternoonTwelveToNextMorning", true, true, 12, 59, 7, 3, 2019, 1, 8, 3, 2019, false, true,
                 false},
        // ...and after morning 12:59 afternoon 1:00 of the same day.
        RollCase{"H12_MorningTwelveToAfternoon", true, false, 12, 59, 7, 3, 2019, 1, 7, 3, 2019, true, false,
                 false},
        // Reaching 12 changes no half.
        RollCase{"H12_ElevenToTwelveKeepsTheHalf", true, false, 11, 59, 7, 3, 2019, 12, 7, 3, 2019, false, false,
                 false},
        RollCase{"H12_LastDayOfYear", true, true, 12, 59, 29, 12, 2019, 1, 1, 1, 2020, false, true, true}),
    [](const ::testing::TestParamInfo<RollCase>& i) { return std::string(i.param.name); });

// Uses the parameterised fixture but is a plain TEST_F, so it runs once and must not call
// GetParam. Three minutes in a row show that each one starts again from 0 seconds: frames 1 to 58
// stay in the minute and frame 59 ends it.
TEST_F(ClockRollOver, AtSpeedTenWithTenthSecondFramesEveryMinuteTakes59FramesAndIsStored) {
  MakeClock();
  // The start-up step may have moved the seconds, and the frame count below holds only from
  // exactly 0.
  clock->seconds = 0.0f;
  clock->minute = 10;
  clock->hour = 3;
  for (int m = 1; m <= 3; ++m) {
    world.Step(58);
    EXPECT_EQ(clock->minute, 10 + m - 1) << "minute " << m << " ended early";
    world.Step();
    EXPECT_EQ(clock->minute, 10 + m) << "minute " << m << " did not end on frame 59";
    EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kMinuteKey), 10 + m);
  }
}

// With no saved keys, start-up keeps the hour, minute, month and year set on the component and
// stores the year. The day is the exception: 17 is replaced by 1, and no day key is written.
TEST_F(ClockTest, TheFirstStartSavesTheSceneSettingsButTheDayStartsAtOne) {
  clock = GameObject::Create("SystemClock")->AddComponent<SystemClock>();
  // Set before the first step, as scene settings would be, so that start-up finds them in place.
  clock->hour = 7;
  clock->minute = 42;
  clock->day = 17;
  clock->month = 5;
  clock->year = 2031;
  world.Step();
  EXPECT_EQ(clock->hour, 7);
  EXPECT_EQ(clock->minute, 42);
  EXPECT_EQ(clock->day, 1);
  EXPECT_EQ(clock->month, 5);
  EXPECT_EQ(clock->year, 2031);
  EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kYearKey), 2031);
  EXPECT_FALSE(PlayerPrefs::HasKey(SystemClock::kDayKey));
  EXPECT_EQ(PlayerPrefs::GetString(SystemClock::kModeKey), "true");
  EXPECT_TRUE(clock->afternoon);  // startHalf Afternoon
  EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kAfternoonKey), 1);
}

// A saved half wins over startHalf: Morning with a saved 1 still gives afternoon, and the key
// stays 1. With nothing saved, Morning or Afternoon sets the flag and writes the key, while Unset
// writes none.
TEST_F(ClockTest, AStartHalfIsWrittenOnlyWhenNoHalfIsSavedYet) {
  struct Case {
    ClockStartHalf half;
    int saved;  // -1: nothing saved
    bool afternoon;
    int stored;  // -1: no key afterwards
  };
  const std::vector<Case> cases = {
      {ClockStartHalf::Afternoon, -1, true, 1}, {ClockStartHalf::Morning, -1, false, 0},
      {ClockStartHalf::Unset, -1, false, -1},   {ClockStartHalf::Morning, 1, true, 1},
      {ClockStartHalf::Afternoon, 0, false, 0},
  };
  for (const Case& c : cases) {
    // Every case needs an empty store, because the half written by the case before would count as
    // saved.
    PlayerPrefs::DeleteAll();
    if (c.saved >= 0) PlayerPrefs::SetInt(SystemClock::kAfternoonKey, c.saved);
    Ref<SystemClock> k = GameObject::Create("Clock")->AddComponent<SystemClock>();
    k->startHalf = c.half;
    // Unset touches nothing, so only the others get a flag to overwrite.
    if (c.half != ClockStartHalf::Unset) k->afternoon = !c.afternoon;
    world.Step();
    EXPECT_EQ(k->afternoon, c.afternoon) << static_cast<int>(c.half) << " saved " << c.saved;
    EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kAfternoonKey, -1), c.stored) << static_cast<int>(c.half);
    // Destroyed at once so that this clock does not run during the next case's step and write to
    // the same keys.
    Object::DestroyImmediate(k->gameObject());
  }
}

// The saved mode is the word "false", the opposite of the default, so the last check fails if the
// word is not read. One frame adds a single clock second, too little to move the restored minute.
TEST_F(ClockTest, ARestartRestoresTheSavedClockAndTheModeWord) {
  PlayerPrefs::SetInt(SystemClock::kMinuteKey, 33);
  PlayerPrefs::SetInt(SystemClock::kHourKey, 21);
  PlayerPrefs::SetInt(SystemClock::kDayKey, 12);
  PlayerPrefs::SetInt(SystemClock::kMonthKey, 9);
  PlayerPrefs::SetInt(SystemClock::kYearKey, 2024);
  PlayerPrefs::SetInt(SystemClock::kAfternoonKey, 0);
  PlayerPrefs::SetString(SystemClock::kModeKey, "false");
  MakeClock();
  EXPECT_EQ(clock->minute, 33);
  EXPECT_EQ(clock->hour, 21);
  EXPECT_EQ(clock->day, 12);
  EXPECT_EQ(clock->month, 9);
  EXPECT_EQ(clock->year, 2024);
  EXPECT_FALSE(clock->afternoon);
  EXPECT_FALSE(clock->twelveHourMode);
}

// Linked events are dated during start-up, after the saved time is loaded. From 21:33 on day 12,
// hour 22 is still to come and stays on day 12, while hour 6 has passed and goes to day 13. Dating
// them when they were added would use the time from before the restore.
TEST_F(ClockTest, AlarmsAddedBeforeTheClockRestoredItsTimeAreDatedFromTheRestoredTime) {
  PlayerPrefs::SetInt(SystemClock::kMinuteKey, 33);
  PlayerPrefs::SetInt(SystemClock::kHourKey, 21);
  PlayerPrefs::SetInt(SystemClock::kDayKey, 12);
  PlayerPrefs::SetInt(SystemClock::kMonthKey, 9);
  PlayerPrefs::SetInt(SystemClock::kYearKey, 2024);
  PlayerPrefs::SetString(SystemClock::kModeKey, "false");
  // Not started yet: the events have to be in the list when the first step restores the time.
  MakeClock(false);
  ClockEvent later, earlier, plain;
  later.linkedToAlarm = earlier.linkedToAlarm = true;
  later.hour = 22;
  earlier.hour = 6;
  clock->events = {later, earlier, plain};
  world.Step();
  const std::vector<int> days = {clock->events[0].day, clock->events[1].day, clock->events[2].day};
  EXPECT_EQ(days, (std::vector<int>{12, 13, 1}));  // a scene event keeps its own date
  EXPECT_EQ(clock->events[0].month, 9);
  EXPECT_EQ(clock->events[1].year, 2024);
}

// An unknown word neither changes the field nor gets replaced in the preferences.
TEST_F(ClockTest, AModeTextThatIsNeitherWordLeavesTheConfiguredMode) {
  for (const char* stored : {"True!", "yes", ""}) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString(SystemClock::kModeKey, stored);
    Ref<SystemClock> k = GameObject::Create("Clock")->AddComponent<SystemClock>();
    // The default is twelve-hour mode, so the configured value differs from it and a fallback to
    // the default would show.
    k->twelveHourMode = false;
    world.Step();
    EXPECT_FALSE(k->twelveHourMode) << stored;
    EXPECT_EQ(PlayerPrefs::GetString(SystemClock::kModeKey), stored);
    Object::DestroyImmediate(k->gameObject());
  }
}

// Removes the minute, hour, month, year and half but leaves the day and the mode word, so a clock
// started later still finds those two.
TEST_F(ClockTest, DeleteSavedKeepsTheDayAndTheMode) {
  MakeClock();
  clock->day = 4;
  // Written by hand because a first start stores no day key. The mode key checked at the end does
  // come from the start in MakeClock.
  PlayerPrefs::SetInt(SystemClock::kDayKey, 4);
  clock->DeleteSaved();
  for (const char* key : {SystemClock::kMinuteKey, SystemClock::kHourKey, SystemClock::kMonthKey,
                          SystemClock::kYearKey, SystemClock::kAfternoonKey})
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kDayKey), 4);
  EXPECT_TRUE(PlayerPrefs::HasKey(SystemClock::kModeKey));
}

// Turning saving off stops the writes but not the rest of start-up: a day of 0 still becomes 1,
// and the configured hour is kept.
TEST_F(ClockTest, ASavelessClockWritesNothingAtStart) {
  clock = GameObject::Create("Clock")->AddComponent<SystemClock>();
  clock->saveToPreferences = false;
  clock->day = 0;
  clock->hour = 5;
  world.Step();
  EXPECT_FALSE(PlayerPrefs::HasKey(SystemClock::kYearKey));
  EXPECT_FALSE(PlayerPrefs::HasKey(SystemClock::kModeKey));
  EXPECT_FALSE(PlayerPrefs::HasKey(SystemClock::kAfternoonKey));
  EXPECT_EQ(clock->day, 1);
  EXPECT_EQ(clock->hour, 5);
}

struct ModeCase {
  bool toTwelve, afternoon;
  int hour, expected;
};

// To 24-hour form, afternoon 3 becomes 3 + 12 = 15 and afternoon 12 becomes 0, while morning hours
// stay, with 12 as noon. To twelve-hour form, an hour above 12 loses 12 whatever the half says, so
// 15 gives 3 and 23 gives 11.
TEST_F(ClockTest, SwitchingTheModeRewritesTheHourAndStoresTheWord) {
  const std::vector<ModeCase> cases = {
      {false, true, 3, 15}, {false, true, 12, 0},  {false, false, 12, 12}, {false, false, 5, 5},
      {true, true, 0, 0},   {true, true, 15, 3},   {true, false, 12, 12},  {true, false, 23, 11},
  };
  MakeClock();
  for (const ModeCase& c : cases) {
    // Starts from the opposite mode so that each call is a real switch.
    clock->twelveHourMode = !c.toTwelve;
    clock->afternoon = c.afternoon;
    // Field and key are set together, as in SetTime, so the conversion sees the same half in both
    // places.
    PlayerPrefs::SetInt(SystemClock::kAfternoonKey, c.afternoon ? 1 : 0);
    clock->hour = c.hour;
    clock->SetTwelveHourMode(c.toTwelve);
    EXPECT_EQ(clock->hour, c.expected) << (c.toTwelve ? "to 12h from " : "to 24h from ") << c.hour
                                       << (c.afternoon ? " afternoon" : " morning");
    EXPECT_EQ(clock->twelveHourMode, c.toTwelve);
    EXPECT_EQ(PlayerPrefs::GetString(SystemClock::kModeKey), c.toTwelve ? "true" : "false");
    EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kHourKey), c.expected);
  }
}

// ---- events -----------------------------------------------------------------------------

class ClockEvents : public ClockTest {
 protected:
  // The clock keeps its defaults here, twelve-hour mode and the afternoon half. Tests of linked
  // events, whose hours are in 24-hour form, must therefore set the mode and half they need.
  void SetUp() override {
    MakeClock();
    clock->checkEvents = false;  // checks are called by hand here
    // The last day of the last month, so moving an event on by one day changes its day, month and
    // year together.
    SetNow(8, 30, 29, 12, 2019);
  }
  // Leaves mode, half and preferences alone; a test that depends on them sets them itself.
  void SetNow(int hour, int minute, int day, int month, int year) {
    clock->hour = hour;
    clock->minute = minute;
    clock->day = day;
    clock->month = month;
    clock->year = year;
  }
  // Appends an event whose listener records its name in fired, so the tests can check both which
  // events rang and in what order. Use the returned reference before the next Add or check, since
  // growing or shrinking the list may move its elements.
  ClockEvent& Add(const std::string& name, ClockEventRepeat repeat, int hour, int minute, int day, int month,
                  int year) {
    ClockEvent e;
    e.name = name;
    e.repeat = repeat;
    e.hour = hour;
    e.minute = minute;
    e.day = day;
    e.month = month;
    e.year = year;
    const std::string n = name;
    // The listener outlives this call, so it holds its own copy of the name and not the reference
    // parameter.
    e.onTrigger.AddListener(std::function<void()>([this, n] { fired.push_back(n); }));
    clock->events.push_back(e);
    return clock->events.back();
  }
  std::vector<std::string> fired;
};

// An unlinked event is compared with the clock's hour as it stands: hour 8 matches 8 although the
// clock is in its afternoon half. After firing, the event moves to its next date, so the second
// check in the same minute finds nothing due.
TEST_F(ClockEvents, ADailyEventOnTheLastDayOfTheYearNextFiresOnTheFirstOfJanuary) {
  Add("wake", ClockEventRepeat::Daily, 8, 30, 29, 12, 2019);
  clock->CheckEvents();
  ASSERT_EQ(fired, std::vector<std::string>{"wake"});
  const ClockEvent& e = clock->events.at(0);
  EXPECT_EQ(e.day, 1);
  EXPECT_EQ(e.month, 1);
  EXPECT_EQ(e.year, 2020);
  clock->CheckEvents();  // same minute: no longer due
  EXPECT_EQ(fired.size(), 1u);
  // Moves the clock to the date the event was given, which shows that the new date is really used.
  SetNow(8, 30, 1, 1, 2020);
  clock->CheckEvents();
  EXPECT_EQ(fired.size(), 2u);
}

struct RepeatCase {
  const char* name;
  ClockEventRepeat repeat;
  int day, month, year;
  int toDay, toMonth, toYear;
};

// Each event is due at once and must fire once, stay in the list and get its next date. A week
// from day 25 is 25 + 7 = 32, which is 32 - 29 = day 3 of the next month, and from month 12 it
// also moves the year. Monthly and yearly steps can keep the day because all months are equally
// long.
TEST_F(ClockEvents, RepeatingEventsMoveOnInTheClocksCalendar) {
  const std::vector<RepeatCase> cases = {
      {"daily mid-month", ClockEventRepeat::Daily, 10, 4, 2021, 11, 4, 2021},
      {"daily month end", ClockEventRepeat::Daily, 29, 4, 2021, 1, 5, 2021},
      {"weekly", ClockEventRepeat::Weekly, 20, 4, 2021, 27, 4, 2021},
      {"weekly over the month", ClockEventRepeat::Weekly, 25, 4, 2021, 3, 5, 2021},
      {"weekly over the year", ClockEventRepeat::Weekly, 25, 12, 2021, 3, 1, 2022},
      {"monthly", ClockEventRepeat::Monthly, 29, 4, 2021, 29, 5, 2021},
      {"monthly over the year", ClockEventRepeat::Monthly, 6, 12, 2021, 6, 1, 2022},
      {"yearly", ClockEventRepeat::Yearly, 6, 12, 2021, 6, 12, 2022},
  };
  for (const RepeatCase& c : cases) {
    clock->events.clear();
    fired.clear();
    SetNow(6, 0, c.day, c.month, c.year);
    Add(c.name, c.repeat, 6, 0, c.day, c.month, c.year);
    clock->CheckEvents();
    ASSERT_EQ(fired.size(), 1u) << c.name;
    ASSERT_EQ(clock->events.size(), 1u) << c.name;
    const ClockEvent& e = clock->events[0];
    EXPECT_EQ(e.day, c.toDay) << c.name;
    EXPECT_EQ(e.month, c.toMonth) << c.name;
    EXPECT_EQ(e.year, c.toYear) << c.name;
    EXPECT_EQ(e.hour, 6) << c.name;
  }
}

// The event that is not due sits between the two that are, so removing fired entries must not make
// the pass skip one. Firing follows list order, and only the event for 8:31 remains.
TEST_F(ClockEvents, TwoOnceEventsDueInOneCheckBothFireAndAreRemoved) {
  Add("first", ClockEventRepeat::Once, 8, 30, 29, 12, 2019);
  Add("later", ClockEventRepeat::Once, 8, 31, 29, 12, 2019);
  Add("second", ClockEventRepeat::Once, 8, 30, 29, 12, 2019);
  clock->CheckEvents();
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(clock->events.size(), 1u);
  EXPECT_EQ(clock->events[0].name, "later");
}

// One linked alarm at minute 30, checked twice, with the expected number of rings, the date it
// moves to and whether its enabled key survives.
struct LinkedCase {
  const char* name;
  bool twelve, afternoon;
  int hour, day;        // the clock, at minute 30 of month 12, 2019
  int eventHour;        // 24-hour form
  int eventDay, eventMonth, eventYear;
  const char* enabled;  // saved enabled text, nullptr for none
  ClockEventRepeat repeat;
  size_t rings;         // over two checks in the same minute
  int toDay, toMonth, toYear;
  bool stillOn;
};

// A linked event differs from a plain one in three ways: it needs its alarm's enabled key to ring,
// it is compared in 24-hour form, and it stays in the list even when it repeats Once. Its date
// moves on whenever its minute comes, even if it is off. So the second check in the same minute is
// silent.
TEST_F(ClockEvents, ALinkedEventRingsOncePerMinuteWhileOnComparesIn24HourFormAndMovesOn) {
  // The clock's hour is converted first: afternoon 2 is 14 and matches an event at 14, morning 2
  // does not. Afternoon 12 on day 29 of month 12 counts as hour 0 of the first day of 2020, so the
  // event dated there rings and moves to day 2.
  const std::vector<LinkedCase> cases = {
      {"off: silent, yet moved on", false, false, 8, 10, 8, 10, 12, 2019, nullptr, ClockEventRepeat::Daily, 0, 11, 12,
       2019, false},
      {"daily: once, then the next day", false, false, 8, 10, 8, 10, 12, 2019, "true", ClockEventRepeat::Daily, 1, 11,
       12, 2019, true},
      {"an old capitalised word counts", false, false, 8, 10, 8, 10, 12, 2019, "True", ClockEventRepeat::Daily, 1, 11,
       12, 2019, true},
      {"once: rings and switches off", false, false, 8, 10, 8, 10, 12, 2019, "true", ClockEventRepeat::Once, 1, 11, 12,
       2019, false},
      {"weekly over the month", false, false, 8, 25, 8, 25, 12, 2019, "true", ClockEventRepeat::Weekly, 1, 3, 1, 2020,
       true},
      {"14:00 at 2 pm in twelve-hour mode", true, true, 2, 10, 14, 10, 12, 2019, "true", ClockEventRepeat::Daily, 1,
       11, 12, 2019, true},
      {"14:00 not at 2 am", true, false, 2, 10, 14, 10, 12, 2019, "true", ClockEventRepeat::Daily, 0, 10, 12, 2019,
       true},
      {"2:00 not at 2 pm", true, true, 2, 10, 2, 10, 12, 2019, "true", ClockEventRepeat::Daily, 0, 10, 12, 2019, true},
      {"noon is 12", true, false, 12, 10, 12, 10, 12, 2019, "true", ClockEventRepeat::Daily, 1, 11, 12, 2019, true},
      {"twelve of the night is 0 of the next day", true, true, 12, 29, 0, 1, 1, 2020, "true", ClockEventRepeat::Daily,
       1, 2, 1, 2020, true},
  };
  for (const LinkedCase& c : cases) {
    clock->events.clear();
    fired.clear();
    // Not every case saves an enabled word, so one left from the case before would switch an off
    // alarm on.
    PlayerPrefs::DeleteKey(SystemClock::AlarmEnabledKey(3));
    clock->twelveHourMode = c.twelve;
    clock->afternoon = c.afternoon;
    SetNow(c.hour, 30, c.day, 12, 2019);
    ClockEvent& e = Add(c.name, c.repeat, c.eventHour, 30, c.eventDay, c.eventMonth, c.eventYear);
    e.linkedToAlarm = true;
    e.alarmId = 3;
    if (c.enabled) PlayerPrefs::SetString(SystemClock::AlarmEnabledKey(3), c.enabled);
    clock->CheckEvents();
    clock->CheckEvents();
    EXPECT_EQ(fired.size(), c.rings) << c.name;
    // Holds for Once too: ringing removes the enabled key, not the event.
    ASSERT_EQ(clock->events.size(), 1u) << c.name;
    const ClockEvent& after = clock->events[0];
    EXPECT_EQ(after.day, c.toDay) << c.name;
    EXPECT_EQ(after.month, c.toMonth) << c.name;
    EXPECT_EQ(after.year, c.toYear) << c.name;
    EXPECT_EQ(after.hour, c.eventHour) << c.name;
    EXPECT_EQ(PlayerPrefs::HasKey(SystemClock::AlarmEnabledKey(3)), c.stillOn) << c.name;
  }
}

// Today is chosen if the event's time is now or later, otherwise the next day. 8:30 seen from 8:30
// stays today, and 8:29 goes to tomorrow. Afternoon 12:30 on day 10 is 0:30 of day 11, so an event
// at 1:00 gets day 11.
TEST_F(ClockEvents, ALinkedEventIsScheduledForTheNextTimeItsHourComes) {
  struct Case {
    const char* name;
    bool twelve, afternoon;
    int today, hour, minute, eventHour, eventMinute;
    int day, month, year;
  };
  const Case cases[] = {
      {"later today", false, false, 10, 8, 30, 9, 0, 10, 12, 2019},
      {"this very minute", false, false, 10, 8, 30, 8, 30, 10, 12, 2019},
      {"earlier today: tomorrow", false, false, 10, 8, 30, 8, 29, 11, 12, 2019},
      {"7 am seen from 3 pm: tomorrow", true, true, 10, 3, 0, 7, 0, 11, 12, 2019},
      {"11 pm seen from 3 pm", true, true, 10, 3, 0, 23, 0, 10, 12, 2019},
      {"at 12 of the night it is already the next day", true, true, 10, 12, 30, 1, 0, 11, 12, 2019},
      {"past the year end", false, false, 29, 23, 0, 6, 0, 1, 1, 2020},
  };
  for (const Case& c : cases) {
    clock->twelveHourMode = c.twelve;
    clock->afternoon = c.afternoon;
    SetNow(c.hour, c.minute, c.today, 12, 2019);
    // Not part of the clock's list and not marked as linked: ScheduleLinked works on the event it
    // is handed.
    ClockEvent e;
    e.hour = c.eventHour;
    e.minute = c.eventMinute;
    clock->ScheduleLinked(e);
    EXPECT_EQ(e.day, c.day) << c.name;
    EXPECT_EQ(e.month, c.month) << c.name;
    EXPECT_EQ(e.year, c.year) << c.name;
  }
}

// Eight events join the list while the pass is running, so the pass must not rely on references
// into it or on its old length. The event after the adder still fires, both fired ones are
// removed, and the eight for 9:00 remain.
TEST_F(ClockEvents, AListenerThatAddsAnEventDoesNotUpsetThePass) {
  ClockEvent& e = Add("adder", ClockEventRepeat::Once, 8, 30, 29, 12, 2019);
  e.onTrigger.AddListener(std::function<void()>([this] {
    for (int i = 0; i < 8; ++i) Add("added", ClockEventRepeat::Once, 9, 0, 29, 12, 2019);
  }));
  Add("next", ClockEventRepeat::Once, 8, 30, 29, 12, 2019);
  clock->CheckEvents();
  EXPECT_EQ(fired, (std::vector<std::string>{"adder", "next"}));
  EXPECT_EQ(clock->events.size(), 8u);
}

// The interval of 0.5 s is five frames of 0.1 s, so 5 frames give one ring and 10 more give three
// in total. The 20 frames after disabling would be four further checks, and none may ring.
TEST_F(ClockEvents, TheCheckRepeatsEveryIntervalWhileTheClockIsEnabled) {
  clock->speed = 0.0f;  // keep the clock on the event's minute
  ClockEvent& e = Add("alarm", ClockEventRepeat::Daily, 8, 30, 29, 12, 2019);
  e.linkedToAlarm = true;
  e.alarmId = 1;
  PlayerPrefs::SetString(SystemClock::AlarmEnabledKey(1), "true");
  clock->checkEvents = true;
  clock->eventCheckInterval = 0.5f;
  // Start-up left the afternoon half set, so in twelve-hour mode hour 8 would count as 20 and
  // never match the alarm.
  clock->twelveHourMode = false;  // the alarm's hour is in 24-hour form
  clock->set_enabled(false);
  clock->set_enabled(true);  // starts the timer
  // A linked event rings once per minute; putting its date back makes every check count.
  auto step = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      world.Step();
      clock->events.at(0).day = 29;
      clock->events.at(0).month = 12;
      clock->events.at(0).year = 2019;
    }
  };
  step(5);
  EXPECT_EQ(fired.size(), 1u);
  step(10);
  EXPECT_EQ(fired.size(), 3u);
  clock->set_enabled(false);
  step(20);
  EXPECT_EQ(fired.size(), 3u);
}

// ---- the widget ---------------------------------------------------------------------------

struct TimeTextCase {
  const char* name;
  // The half is shown only if twelve and suffix are both set; the midnight case asks for it in
  // 24-hour mode and gets none.
  bool twelve, afternoon, suffix, withSeconds;
  int hour, minute;
  float seconds;
  const char* text;
};

TEST_F(ClockTest, TheDigitalTimePadsBothNumbersAndAddsTheHalfOnlyInTwelveHourMode) {
  const std::vector<TimeTextCase> cases = {
      {"both short", false, false, false, false, 7, 5, 0, "07:05"},
      {"short hour", false, false, false, false, 7, 45, 0, "07:45"},
      {"short minute", false, false, false, false, 17, 5, 0, "17:05"},
      {"both long", false, false, false, false, 17, 45, 0, "17:45"},
      {"midnight", false, false, true, false, 0, 0, 0, "00:00"},
      {"afternoon", true, true, true, false, 3, 15, 0, "03:15 PM"},
      {"morning", true, false, true, false, 12, 59, 0, "12:59 AM"},
      {"no suffix wanted", true, true, false, false, 3, 15, 0, "03:15"},
      {"seconds", false, false, false, true, 9, 8, 7.4f, "09:08:07"},
      {"seconds and half", true, true, true, true, 9, 8, 42.0f, "09:08:42 PM"},
  };
  MakeClock();
  // A stopped clock keeps the values each case sets while the world steps to refresh the label.
  clock->speed = 0.0f;
  Ref<GameObject> go = GameObject::Create("Time");
  Ref<Text> label = go->AddComponent<Text>();
  Ref<ClockWidget> w = go->AddComponent<ClockWidget>();
  w->display = ClockDisplay::DigitalTime;
  world.Step();
  ASSERT_TRUE(w->clock);  // found by the clock's object name
  // The label was never assigned: the widget takes the Text on its own object.
  ASSERT_TRUE(w->timeText == label.get());
  for (const TimeTextCase& c : cases) {
    clock->twelveHourMode = c.twelve;
    clock->afternoon = c.afternoon;
    clock->hour = c.hour;
    clock->minute = c.minute;
    clock->seconds = c.seconds;
    w->showHalfSuffix = c.suffix;
    w->showSeconds = c.withSeconds;
    world.Step();
    EXPECT_EQ(label->text(), c.text) << c.name;
  }
}

// Checks the date and the hands in one frame. The date label finds the clock by name, while the
// clock face is given it directly. Dates are not padded.
TEST_F(ClockTest, TheDateAndTheHandsFollowTheClock) {
  MakeClock();
  clock->speed = 0.0f;
  clock->day = 3;
  clock->month = 11;
  clock->year = 2020;
  clock->hour = 3;
  clock->minute = 15;
  clock->seconds = 30.0f;
  EXPECT_EQ(ClockWidget::FormatDate(3, 11, 2020, ClockDateOrder::DayMonthYear), "3/11/2020");
  EXPECT_EQ(ClockWidget::FormatDate(3, 11, 2020, ClockDateOrder::MonthDayYear), "11/3/2020");
  EXPECT_EQ(ClockWidget::FormatDate(3, 11, 2020, ClockDateOrder::YearMonthDay), "2020/11/3");

  Ref<GameObject> dateGo = GameObject::Create("Date");
  Ref<Text> dateLabel = dateGo->AddComponent<Text>();
  Ref<ClockWidget> date = dateGo->AddComponent<ClockWidget>();
  date->display = ClockDisplay::Date;
  date->dateOrder = ClockDateOrder::MonthDayYear;

  Ref<GameObject> face = GameObject::Create("Face");
  // The display is left at its default, which is the one that turns the hands.
  Ref<ClockWidget> analog = face->AddComponent<ClockWidget>();
  analog->clock = clock;
  analog->showSeconds = true;
  analog->hourHand = GameObject::Create("Hour")->transform();
  analog->minuteHand = GameObject::Create("Minute")->transform();
  analog->secondHand = GameObject::Create("Second")->transform();
  world.Step();
  EXPECT_EQ(dateLabel->text(), "11/3/2020");
  // Whole hours only; negative angles turn clockwise.
  EXPECT_NEAR(analog->hourHand->localEulerAngles().z, 360.0f - 90.0f, 1e-3f);
  // 15 minutes at 6 degrees each are 90, turned clockwise to -90 and read back as 270, since
  // angles come back between 0 and 360. The hour hand stands at 3 x 30 = 90 too; counting the 15
  // minutes would put it at 97.5.
  EXPECT_NEAR(analog->minuteHand->localEulerAngles().z, 360.0f - 90.0f, 1e-3f);
  // 30 seconds at 6 degrees each are half a turn.
  EXPECT_NEAR(analog->secondHand->localEulerAngles().z, 360.0f - 180.0f, 1e-3f);
}

}  // namespace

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
    world.Step(2);
    EXPECT_EQ(LocalClock::Now(), (LocalTime{0, 0, 0}));
    EXPECT_FALSE(LocalClock::Set({24, 0, 0}));
    EXPECT_FALSE(LocalClock::Set({1, -1, 0}));
    EXPECT_EQ(LocalClock::Now(), (LocalTime{0, 0, 0}));
  }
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
    LocalTime t{7, 7, 7};
    EXPECT_EQ(LocalClock::Parse(c.text, &t), c.ok);
    EXPECT_EQ(t, c.ok ? c.t : (LocalTime{7, 7, 7}));
  }
}

}  // namespace

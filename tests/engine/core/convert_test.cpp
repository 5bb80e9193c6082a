/*
 * Fixes, by tables, which texts convert to an int32 or a float and which throw. Both conversions
 * ignore white space around the number and NULs after it, and a malformed text throws
 * FormatException. They differ on range: an integer that does not fit throws OverflowException,
 * while a float becomes infinity or zero.
 */
#include "engine/core/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

using engine::Convert;

namespace {

TEST(Convert, ToInt32ReadsDecimalTextsWithTheRuntimesRules) {
  struct Case {
    std::string text;
    int32_t expected;
  };
  // INT32_MIN is here because its digits alone, 2147483648, do not fit an int32 before the sign is
  // applied. The last text gives its length, since a string made from a plain literal ends at the
  // first NUL.
  const Case cases[] = {
      {"12", 12},          {"-7", -7},           {"+7", 7},
      {"  42\t\n", 42},    {"0042", 42},         {"-0", 0},
      {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"00000000000000000000001", 1},  // leading zeros do not overflow
      {std::string("5\0\0", 3), 5},    // trailing NULs are ignored
  };
  for (const Case& c : cases) EXPECT_EQ(Convert::ToInt32(c.text), c.expected) << c.text;
  // A missing text gives 0, unlike an empty one, which throws.
  EXPECT_EQ(Convert::ToInt32(std::optional<std::string>()), 0);
  EXPECT_EQ(Convert::ToInt32(static_cast<const char*>(nullptr)), 0);
}

TEST(Convert, ToInt32RejectsWhatIsNotAnInt32) {
  // The last text is a digit outside ASCII: only 0 to 9 count.
  for (const char* text : {"", " ", "-", "+-1", "7.5", "1e3", "0x10", "12a", "1 2", "٣"})
    EXPECT_THROW(Convert::ToInt32(std::string(text)), engine::FormatException) << text;
  for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"})
    EXPECT_THROW(Convert::ToInt32(std::string(text)), engine::OverflowException) << text;
}

}  // namespace

namespace {

TEST(Convert, ToSingleReadsFloatsInTheInvariantCulture) {
  struct Case {
    std::string text;
    float expected;
  };
  // 16777217 is 2^24 + 1, where floats lie 2 apart; the tie goes to the even neighbour, 16777216.
  const Case cases[] = {
      {"5", 5.0f},           {"-2.5", -2.5f},        {" +0.125\t", 0.125f}, {".5", 0.5f},
      {"5.", 5.0f},          {"1,234.5", 1234.5f},   {"1e3", 1000.0f},      {"2.5E-1", 0.25f},
      {"0.1", 0.1f},         {"16777217", 16777216.0f},  // rounded to the nearest float
      {"1e39", std::numeric_limits<float>::infinity()},   {"-1e39", -std::numeric_limits<float>::infinity()},
      {"1e-50", 0.0f},       {"Infinity", std::numeric_limits<float>::infinity()},
      {"-infinity", -std::numeric_limits<float>::infinity()}, {std::string("7\0", 2), 7.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert::ToSingle(c.text), c.expected) << c.text;
  // NaN equals nothing and -0 equals 0, so a table compared with EXPECT_EQ could check neither.
  EXPECT_TRUE(std::isnan(Convert::ToSingle("NaN")));
  EXPECT_TRUE(std::signbit(Convert::ToSingle("-0")));
}

TEST(Convert, ToSingleRejectsWhatIsNotAFloat) {
  // The comma is never a decimal point here, and a number starts with a digit or a point.
  for (const char* text : {"", " ", "-", ".", "NaN5", "5NaN", "1.2.3", "1e", "1e+", "e5", ",5", "0x1p3", "inf",
                           "1 2", "12a", "--1", "3,5e"})
    EXPECT_THROW(Convert::ToSingle(std::string(text)), engine::FormatException) << text;
}

}  // namespace

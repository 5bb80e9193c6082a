/*
 * Checks the text FormatGeneral gives for floating values. One test drives a table through the
 * two-argument form, covering zeros, exponent form and non-finite values; the other calls the
 * one-argument overloads, where the argument's type picks the precision.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/math/float_format.h"

using namespace engine;

namespace {

struct GeneralCase {
  double value;
  // Significant digits to keep, and also the limit for plain notation: at 7, 1234567 stays plain
  // while 12345678 becomes 1.234568E+07.
  int digits;
  const char* text;
};

TEST(FormatGeneral, MatchesTheRuntimesGeneralFormat) {
  const double inf = std::numeric_limits<double>::infinity();
  const GeneralCase cases[] = {
      {0.0, 15, "0"},
      {-0.0, 15, "0"},
      {1.0, 15, "1"},
      {-7.0, 15, "-7"},
      {1.5, 15, "1.5"},
      {1.0 / 3.0, 15, "0.333333333333333"},
      {2.0 / 3.0, 15, "0.666666666666667"},
      {0.1 + 0.2, 15, "0.3"},  // 17 shortest digits, rounded to 15
      {123456789.12345678, 15, "123456789.123457"},
      {100000.0, 15, "100000"},
      {123456789012345.0, 15, "123456789012345"},
      {999999999999999.0, 15, "999999999999999"},
      {1e15, 15, "1E+15"},
      {9999999999999999.0, 15, "1E+16"},  // rounding carries into the exponent
      {1.5e20, 15, "1.5E+20"},
      {1.8446744073709552e19, 15, "1.84467440737096E+19"},
      {1e100, 15, "1E+100"},
      {0.0001, 15, "0.0001"},
      {0.00001, 15, "1E-05"},
      {-2.5e-7, 15, "-2.5E-07"},
      {5e-324, 15, "4.94065645841247E-324"},
      {1234567.0, 7, "1234567"},
      {12345678.0, 7, "1.234568E+07"},
      {std::nan(""), 15, "NaN"},
      {inf, 15, "Infinity"},
      {-inf, 7, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value, c.digits), c.text) << c.value;
}

// A float goes through its 7 digits, so its binary noise never shows.
TEST(FormatGeneral, SingleAndDoublePrecisionKeepTheirOwnDigits) {
  EXPECT_EQ(FormatGeneral(0.1f), "0.1");
  // Widening keeps the float's binary value, so 15 digits expose the error that 7 digits round
  // away.
  EXPECT_EQ(FormatGeneral(static_cast<double>(0.1f)), "0.100000001490116");
  EXPECT_EQ(FormatGeneral(1.0f / 3.0f), "0.3333333");
  // 16777217 has no float of its own and is stored as 16777216, whose eight digits are then cut to
  // seven.
  EXPECT_EQ(FormatGeneral(16777217.0f), "1.677722E+07");
  EXPECT_EQ(FormatGeneral(0.1), "0.1");
}

}  // namespace

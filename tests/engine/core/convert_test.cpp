#include "engine/core/convert.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using engine::Convert;

namespace {

TEST(Convert, ToInt32ReadsDecimalTextsWithTheRuntimesRules) {
  struct Case {
    std::string text;
    int32_t expected;
  };
  const Case cases[] = {
      {"12", 12},          {"-7", -7},           {"+7", 7},
      {"  42\t\n", 42},    {"0042", 42},         {"-0", 0},
      {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"00000000000000000000001", 1},  // leading zeros do not overflow
      {std::string("5\0\0", 3), 5},    // trailing NULs are ignored
  };
  for (const Case& c : cases) EXPECT_EQ(Convert::ToInt32(c.text), c.expected) << c.text;
  EXPECT_EQ(Convert::ToInt32(std::optional<std::string>()), 0);
  EXPECT_EQ(Convert::ToInt32(static_cast<const char*>(nullptr)), 0);
}

TEST(Convert, ToInt32RejectsWhatIsNotAnInt32) {
  for (const char* text : {"", " ", "-", "+-1", "7.5", "1e3", "0x10", "12a", "1 2", "٣"})
    EXPECT_THROW(Convert::ToInt32(std::string(text)), engine::FormatException) << text;
  for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"})
    EXPECT_THROW(Convert::ToInt32(std::string(text)), engine::OverflowException) << text;
}

}  // namespace

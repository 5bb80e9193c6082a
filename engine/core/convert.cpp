#include "engine/core/convert.h"

namespace engine {

namespace {

// The runtime's white space for number parsing: tab to carriage return, and the blank.
bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int32_t Convert::ToInt32(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsNumberWhite(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digitsStart = i;
  int64_t magnitude = 0;
  bool overflow = false;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (!overflow) magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > int64_t{1} << 31) overflow = true;  // kept small; the digits still count
  }
  if (i == digitsStart) throw FormatException("Input string was not in a correct format.");
  while (i < n && IsNumberWhite(text[i])) ++i;
  // The runtime ignores trailing NUL characters after a number.
  while (i < n && text[i] == '\0') ++i;
  if (i != n) throw FormatException("Input string was not in a correct format.");
  if (overflow || magnitude > (negative ? (int64_t{1} << 31) : INT32_MAX))
    throw OverflowException("Value was either too large or too small for an Int32.");
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace engine

/*
 * Turns floating-point numbers into text without using the locale. FormatFloat reads the format
 * string and chooses between the shortest round-trip text and Fixed, which adds grouping and sign
 * to the unsigned text from FixedDigits. FormatGeneral is a separate path that writes into a
 * caller's buffer, with a string overload wrapped around it. Both paths take decimal digits from
 * std::to_chars and then place the point themselves.
 */
#include "engine/math/float_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/exceptions.h"

namespace engine {

namespace {

std::string SpecialValue(float value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

// Fixed-point text of |value| from 7 significant digits, rounded half away from zero.
std::string FixedDigits(float value, int decimals) {
  char buf[64];
  // d.dddddde+XX: the 7 significant digits the runtime keeps for a float.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<double>(value)),
                           std::chars_format::scientific, 6);
  // 1234.5678 gives 1.234568e+03 here, so digits is 1234568 and exponent is 3. The point falls
  // after four digits, leaving 1234 and 568; with two decimals the 8 rounds the result up to
  // 1234.57.
  std::string sci(buf, res.ptr);
  auto e = sci.find('e');
  std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);  // 7 digits
  int exponent = std::atoi(sci.c_str() + e + 1);
  if (digits == "0000000") exponent = 0;

  // Integer part digits and fraction digits, as decimal strings.
  int pointPos = exponent + 1;  // digits before the decimal point
  std::string intPart, fracPart;
  if (pointPos <= 0) {
    intPart = "0";
    // 0.05 has exponent -2, so pointPos is -1 and one zero goes in front of the digits.
    fracPart = std::string(static_cast<size_t>(-pointPos), '0') + digits;
  } else if (pointPos >= static_cast<int>(digits.size())) {
    // Places beyond the seven kept digits are filled with zeros: 12345678 prints as 12345680.
    intPart = digits + std::string(static_cast<size_t>(pointPos) - digits.size(), '0');
  } else {
    intPart = digits.substr(0, static_cast<size_t>(pointPos));
    fracPart = digits.substr(static_cast<size_t>(pointPos));
  }
  // Must be decided before the resize below, which drops the digit being tested.
  bool roundUp = static_cast<int>(fracPart.size()) > decimals &&
                 fracPart[static_cast<size_t>(decimals)] >= '5';
  if (static_cast<int>(fracPart.size()) > decimals) fracPart.resize(static_cast<size_t>(decimals));
  // After the resize fracPart is no longer than decimals, so this unsigned subtraction cannot
  // wrap.
  fracPart.append(static_cast<size_t>(decimals) - fracPart.size(), '0');
  std::string all = intPart + fracPart;
  if (roundUp) {
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
      if (all[static_cast<size_t>(i)] == '9') {
        all[static_cast<size_t>(i)] = '0';
      } else {
        ++all[static_cast<size_t>(i)];
        break;
      }
    }
    // The carry ran through every digit: 9.999 with two decimals turns 999 into 000 and then 1000.
    if (i < 0) all.insert(all.begin(), '1');
  }
  // Counted from the right because a carry may have added an integer digit; 1000 with two decimals
  // splits into 10.00.
  size_t intLen = all.size() - static_cast<size_t>(decimals);
  std::string out = all.substr(0, intLen);
  if (decimals > 0) out += "." + all.substr(intLen);
  return out;
}

std::string Fixed(float value, int decimals, bool groups) {
  if (!std::isfinite(value)) return SpecialValue(value);
  std::string text = FixedDigits(value, decimals);
  if (groups) {
    size_t point = text.find('.');
    size_t intLen = point == std::string::npos ? text.size() : point;
    // Goes from right to left so that an inserted comma does not shift the positions still to
    // come: 1234567 becomes 1234,567 and then 1,234,567.
    for (size_t i = intLen; i > 3; i -= 3) text.insert(i - 3, ",");
  }
  // A value that rounds to zero prints without a sign, as the runtime does.
  bool allZero = text.find_first_not_of("0.,") == std::string::npos;
  // Tested on the rounded text, so -0.001 with two decimals gives 0.00.
  if (value < 0 && !allZero) text.insert(text.begin(), '-');
  return text;
}

}  // namespace

std::string FormatFixed(float value, int decimals) { return Fixed(value, decimals, false); }

// Writes no terminating null; the returned pointer marks the end of the text.
char* FormatGeneral(char* out, double value, int significantDigits) {
  auto put = [&out](std::string_view t) {
    for (char c : t) *out++ = c;
    return out;
  };
  if (std::isnan(value)) return put("NaN");
  if (std::isinf(value)) return put(value > 0 ? "Infinity" : "-Infinity");
  if (value == 0) return put("0");
  // The upper limit of 17 also keeps the digits within sci and mantissa.
  const int digits = significantDigits < 1 ? 1 : significantDigits > 17 ? 17 : significantDigits;
  // d.ddd...e+XX, correctly rounded: the exponent is the one after rounding.
  char sci[40];
  const char* sciEnd = nullptr;
  if (digits >= 15 && std::fabs(value) >= std::numeric_limits<double>::min()) {
    // The shortest digits that read back as a normal value, when there are few enough,
    // are the rounded ones too: its half step is far below half a 15-digit step.
    sciEnd = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    // Counts the mantissa digits. 0.1 needs one and is kept; 1.0 / 3 needs 16, so a request for 15
    // falls through to the rounded conversion below.
    int n = 0;
    for (const char* c = sci; c < sciEnd && *c != 'e'; ++c) n += *c >= '0' && *c <= '9';
    if (n > digits) sciEnd = nullptr;
  }
  if (!sciEnd) sciEnd = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, digits - 1).ptr;
  const char* e = sci;
  while (*e != 'e') ++e;
  int exponent = 0;
  // std::from_chars accepts a minus sign but not a plus, so the plus is skipped.
  std::from_chars(e + (e[1] == '+' ? 2 : 1), sciEnd, exponent);
  const char* p = sci;
  if (*p == '-') *out++ = *p++;
  char mantissa[20];  // the significant digits without the point
  int n = 0;
  for (; p < e; ++p)
    if (*p != '.') mantissa[n++] = *p;
  while (n > 1 && mantissa[n - 1] == '0') --n;

  // Uses the exponent after rounding: 9999999.6 at 7 digits rounds to 1.000000e+07, and 7 is not
  // below 7, so it prints as 1E+07.
  if (exponent < -4 || exponent >= digits) {
    *out++ = mantissa[0];
    if (n > 1) {
      *out++ = '.';
      out = put(std::string_view(mantissa + 1, static_cast<size_t>(n - 1)));
    }
    const int mag = exponent < 0 ? -exponent : exponent;
    *out++ = 'E';
    *out++ = exponent < 0 ? '-' : '+';
    if (mag < 10) *out++ = '0';
    return std::to_chars(out, out + 4, mag).ptr;
  }
  if (exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    // 0.00012 has exponent -4 and gets three zeros after the point.
    for (int z = -exponent - 1; z > 0; --z) *out++ = '0';
    return put(std::string_view(mantissa, static_cast<size_t>(n)));
  }
  const int intLen = exponent + 1;
  // Puts back integer zeros that were trimmed from the mantissa: 1200 is held as 12 with exponent
  // 3.
  for (int i = 0; i < intLen; ++i) *out++ = i < n ? mantissa[i] : '0';
  if (n > intLen) {
    *out++ = '.';
    out = put(std::string_view(mantissa + intLen, static_cast<size_t>(n - intLen)));
  }
  return out;
}

std::string FormatGeneral(double value, int significantDigits) {
  char buf[kGeneralFormatMax];
  return std::string(buf, FormatGeneral(buf, value, significantDigits));
}

std::string FormatFloat(float value, std::string_view format) {
  if (format.empty() || format == "R" || format == "r" || format == "G" || format == "g") {
    if (!std::isfinite(value)) return SpecialValue(value);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
  }
  char kind = format[0];
  if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') {
    int decimals = 2;
    if (format.size() > 1) {
      auto res = std::from_chars(format.data() + 1, format.data() + format.size(), decimals);
      // The whole rest of the format must be a number, so F2x is rejected as well as F-1 and F100.
      if (res.ec != std::errc() || res.ptr != format.data() + format.size() || decimals < 0 || decimals > 99)
        throw FormatException("Format specifier was invalid: " + std::string(format));
    }
    return Fixed(value, decimals, kind == 'N' || kind == 'n');
  }
  throw FormatException("Format specifier was invalid: " + std::string(format));
}

}  // namespace engine

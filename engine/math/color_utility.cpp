/*
 * Reads and writes colours as hexadecimal text. Parsing gathers the digits into four bytes and
 * goes through Color32 to reach float channels; writing goes through Color32 the other way, so
 * both share its scaling.
 */
#include "engine/math/color_utility.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
  // Cleared before any check, so every early return leaves this value; the parsed bytes reach
  // color only at the end.
  color = Color();
  if (text.empty() || text.front() != '#') return false;
  const std::string_view digits = text.substr(1);
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  const size_t per = n <= 4 ? 1 : 2;
  // The last entry stays 255 when the text has no alpha digits.
  std::array<uint8_t, 4> bytes = {0, 0, 0, 255};
  for (size_t i = 0; i < n / per; ++i) {
    int v = 0;
    for (size_t k = 0; k < per; ++k) {
      const int d = HexDigit(digits[i * per + k]);
      if (d < 0) return false;
      v = v * 16 + d;
    }
    // Multiplying by 17 repeats the digit: A is 10, and 10 * 17 = 170, which is AA.
    bytes[i] = static_cast<uint8_t>(per == 1 ? v * 17 : v);  // one digit stands for two
  }
  color = Color(Color32(bytes[0], bytes[1], bytes[2], bytes[3]));
  return true;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const Color32 c(color);
  std::string out;
  out.reserve(6);
  for (const uint8_t byte : {c.r, c.g, c.b}) {
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

}  // namespace engine

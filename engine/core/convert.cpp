#include "engine/core/convert.h"

#include <charconv>
#include <limits>

namespace engine {

namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";

// The runtime's white space for number parsing: tab to carriage return, and the blank.
bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The part between leading white space with one sign and trailing white space (and the
// NULs the runtime ignores after a number); `negative` tells the sign.
std::string_view NumberBody(std::string_view text, bool& negative) {
  size_t i = 0;
  size_t n = text.size();
  while (i < n && IsNumberWhite(text[i])) ++i;
  while (n > i && text[n - 1] == '\0') --n;
  while (n > i && IsNumberWhite(text[n - 1])) --n;
  negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  return text.substr(i, n - i);
}

bool SameWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    const char w = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
    if (c != w) return false;
  }
  return true;
}

}  // namespace

int32_t Convert::ToInt32(std::string_view text) {
  bool negative = false;
  const std::string_view body = NumberBody(text, negative);
  if (body.empty()) throw FormatException(kBadFormat);
  int64_t magnitude = 0;
  bool overflow = false;
  for (const char c : body) {
    if (!IsDigit(c)) throw FormatException(kBadFormat);
    if (!overflow) magnitude = magnitude * 10 + (c - '0');
    if (magnitude > int64_t{1} << 31) overflow = true;  // kept small; the digits still count
  }
  if (overflow || magnitude > (negative ? (int64_t{1} << 31) : INT32_MAX))
    throw OverflowException("Value was either too large or too small for an Int32.");
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

float Convert::ToSingle(std::string_view text) {
  bool negative = false;
  const std::string_view body = NumberBody(text, negative);
  const float sign = negative ? -1.0f : 1.0f;
  if (SameWord(body, "Infinity")) return sign * std::numeric_limits<float>::infinity();
  if (SameWord(body, "NaN")) return std::numeric_limits<float>::quiet_NaN();

  // The digits without thousands commas, as from_chars reads them (locale-free).
  std::string plain;
  plain.reserve(body.size());
  size_t i = 0;
  const size_t n = body.size();
  bool anyDigit = false;
  long long scale = 0;  // decimal exponent of the first significant digit, roughly
  bool significant = false;
  for (; i < n && (IsDigit(body[i]) || (body[i] == ',' && anyDigit)); ++i) {
    if (body[i] == ',') continue;
    anyDigit = true;
    if (body[i] != '0') significant = true;
    if (significant) ++scale;
    plain += body[i];
  }
  if (i < n && body[i] == '.') {
    plain += body[i++];
    for (; i < n && IsDigit(body[i]); ++i) {
      anyDigit = true;
      if (!significant) {
        if (body[i] != '0') significant = true;
        else --scale;
      }
      plain += body[i];
    }
  }
  if (!anyDigit) throw FormatException(kBadFormat);
  if (i < n && (body[i] == 'e' || body[i] == 'E')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (body[j] == '+' || body[j] == '-')) expNegative = body[j++] == '-';
    if (j == n || !IsDigit(body[j])) throw FormatException(kBadFormat);
    long long exponent = 0;
    for (; j < n && IsDigit(body[j]); ++j)
      if (exponent < 100000) exponent = exponent * 10 + (body[j] - '0');
    scale += expNegative ? -exponent : exponent;
    plain += 'e';
    if (expNegative) plain += '-';
    plain += std::to_string(exponent);
    i = j;
  }
  if (i != n) throw FormatException(kBadFormat);
  if (!significant) return sign * 0.0f;

  float value = 0.0f;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Past the range the runtime gives an infinity; below it, zero.
    return sign * (scale > 0 ? std::numeric_limits<float>::infinity() : 0.0f);
  }
  if (ec != std::errc() || end != plain.data() + plain.size()) throw FormatException(kBadFormat);
  return sign * value;
}

}  // namespace engine

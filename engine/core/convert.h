#pragma once
// The runtime's text-to-number conversions in the invariant culture. Convert.ToInt32 of a
// text: none gives 0; leading and trailing white space and one leading sign are allowed;
// anything else is a format error, and a number past the 32-bit range an overflow.
// ToSingle is float.Parse: the same white space and sign, digits with optional thousands
// commas, one '.', an exponent, or the words "Infinity" and "NaN" (any case); a value past
// the float range gives an infinity. Both throw FormatException for anything else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/exceptions.h"

namespace engine {

class OverflowException : public Exception {
 public:
  explicit OverflowException(const std::string& message = "") : Exception("OverflowException", message) {}
};

class Convert {
 public:
  static int32_t ToInt32(std::string_view text);
  static int32_t ToInt32(const char* text) { return text ? ToInt32(std::string_view(text)) : 0; }
  static int32_t ToInt32(const std::string& text) { return ToInt32(std::string_view(text)); }
  static int32_t ToInt32(const std::optional<std::string>& text) { return text ? ToInt32(*text) : 0; }
  static float ToSingle(std::string_view text);
};

}  // namespace engine

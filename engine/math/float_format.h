#pragma once
// Number formatting shared by the maths types' ToString, in the engine runtime's style:
// a float is first cut to 7 significant digits (the runtime's single precision), then
// rounded half away from zero to the requested decimals, invariant culture.
#include <string>
#include <string_view>

namespace engine {

// "F<n>" fixed with n decimals ("F" alone is F2), "N<n>" the same with thousands
// separators, "R", "G" or "" shortest round-trip. Anything else throws FormatException.
std::string FormatFloat(float value, std::string_view format);
// The types' ToString(format) treat an empty format as their own default, as the engine.
inline std::string_view FormatOr(std::string_view format, std::string_view fallback) {
  return format.empty() ? fallback : format;
}
std::string FormatFixed(float value, int decimals);

// The runtime's general format ("G<n>"): at most n significant digits, trailing zeros cut,
// scientific ("1.5E+15", "1E-05") when the exponent is below -4 or not below n; "NaN",
// "Infinity", "-Infinity"; negative zero prints as "0".
std::string FormatGeneral(double value, int significantDigits);
// The same into a buffer of at least kGeneralFormatMax characters; returns the end.
inline constexpr int kGeneralFormatMax = 32;
char* FormatGeneral(char* out, double value, int significantDigits);
// A number's plain text form, as the runtime writes it: single precision with 7 digits,
// double precision with 15.
inline std::string FormatGeneral(float value) { return FormatGeneral(static_cast<double>(value), 7); }
inline std::string FormatGeneral(double value) { return FormatGeneral(value, 15); }

}  // namespace engine

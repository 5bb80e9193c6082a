// libFuzzer target for the HTML colour parser, which reads the accent texts back from the
// saved preferences. A text it takes must be the marker and 3, 4, 6 or 8 hex digits, give
// channels in 0..1 and write back its own digits; a text it refuses must give (0, 0, 0, 0).
// A crash, a sanitizer report or a broken rule is a finding.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/math/color_utility.h"
#include "game/desktop/shell/theme_settings.h"

namespace {

std::string Expanded(std::string_view digits) {
  std::string out;
  const bool shortForm = digits.size() <= 4;
  for (size_t i = 0; i < 3; ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(digits[shortForm ? i : 2 * i])));
    out += c;
    out += shortForm ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(digits[2 * i + 1])));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Color c(0.5f, 0.5f, 0.5f, 0.5f);
  const bool ok = engine::ColorUtility::TryParseHtmlString(text, c);
  if (!ok) {
    if (c.r != 0 || c.g != 0 || c.b != 0 || c.a != 0) std::abort();
  } else {
    const size_t n = text.size() - 1;
    if (text[0] != '#' || (n != 3 && n != 4 && n != 6 && n != 8)) std::abort();
    for (const float v : {c.r, c.g, c.b, c.a})
      if (!(v >= 0.0f && v <= 1.0f)) std::abort();
    if (engine::ColorUtility::ToHtmlStringRGB(c) != Expanded(text.substr(1))) std::abort();
  }
  // The accent path puts the marker in front of the saved text.
  const engine::Color accent = game::ThemeSettings::ParseAccent(std::string(text));
  if (!(accent.a >= 0.0f && accent.a <= 1.0f)) std::abort();
  return 0;
}

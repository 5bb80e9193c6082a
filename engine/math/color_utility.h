#pragma once
// The engine's colour and text helpers: rich-text colour tags, and HTML colour strings
// as saved preferences give them back.
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace engine {

class ColorUtility {
 public:
  // Six upper-case hex digits RRGGBB; each channel clamped to 0..1 and scaled to a byte
  // the way Color32 does. Alpha is left out.
  static std::string ToHtmlStringRGB(const Color& color);
  // "#" and 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB, RRGGBBAA; either case); alpha is 1
  // when left out. Anything else gives false and (0, 0, 0, 0).
  static bool TryParseHtmlString(std::string_view text, Color& color);
};

}  // namespace engine

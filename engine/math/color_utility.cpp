#include "engine/math/color_utility.h"

namespace engine {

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

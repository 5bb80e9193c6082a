#pragma once
// The engine's colour-to-text helper for rich-text colour tags.
#include <string>

#include "engine/math/color.h"

namespace engine {

class ColorUtility {
 public:
  // Six upper-case hex digits RRGGBB; each channel clamped to 0..1 and scaled to a byte
  // the way Color32 does. Alpha is left out.
  static std::string ToHtmlStringRGB(const Color& color);
};

}  // namespace engine

/*
 * Holds the one display, checks new rendering sizes and restores the defaults.
 */
#include "engine/render/display.h"

#include <string>

#include "engine/core/exceptions.h"
#include "engine/core/world.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { Display::main().Reset(); }), true);
}  // namespace

Display& Display::main() {
  static Display d;
  return d;
}

void Display::SetRenderingResolution(int width, int height) {
  // Checked before either field is written, so a refused size leaves the old one whole.
  if (width < 1 || height < 1)
    throw ArgumentException("Display resolution must be at least 1x1, got " + std::to_string(width) + "x" +
                            std::to_string(height) + ".");
  renderingWidth_ = width;
  renderingHeight_ = height;
}

// Assigns in place, so references from main() stay good.
void Display::Reset() { *this = Display(); }

}  // namespace engine

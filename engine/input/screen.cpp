/*
 * Presents the main display's rendering size as the screen size and keeps a full-screen flag,
 * which World's static reset turns back on.
 */
#include "engine/input/screen.h"

#include "engine/core/world.h"
#include "engine/render/display.h"

namespace engine {

namespace {
bool& FullScreen() {
  static bool v = true;
  return v;
}
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { FullScreen() = true; }), true);
}  // namespace

int Screen::width() { return Display::main().renderingWidth(); }
int Screen::height() { return Display::main().renderingHeight(); }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  // Comes first so that a size refused with an exception leaves the full-screen flag unchanged.
  Display::main().SetRenderingResolution(width, height);
  FullScreen() = fullScreen;
}

bool Screen::fullScreen() { return FullScreen(); }
void Screen::set_fullScreen(bool v) { FullScreen() = v; }

}  // namespace engine

#pragma once
// The screen's current resolution: the display's rendering size (engine/render/display.h),
// 1920 x 1080 in every new world.
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  // ArgumentException for a size below 1.
  static void SetResolution(int width, int height, bool fullScreen = true);
  static bool fullScreen();
  static void set_fullScreen(bool v);
};

}  // namespace engine

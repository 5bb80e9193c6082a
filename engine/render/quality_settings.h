#pragma once
// The rendering settings of the quality level; options menus write them. Every new world
// starts with the defaults.
namespace engine {

class QualitySettings {
 public:
  // 0 (off), 2, 4 or 8; other values are stored as the nearest lower valid one.
  static int antiAliasing();
  static void set_antiAliasing(int v);
  static void Reset();
};

}  // namespace engine

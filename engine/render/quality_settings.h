#pragma once
// The rendering settings of the quality level; options menus write them. Every new world
// starts with the defaults.
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
 public:
  // 0 (off), 2, 4 or 8; other values are stored as the nearest lower valid one.
  static int antiAliasing();
  static void set_antiAliasing(int v);

  // The built-in quality levels, lowest first.
  static const std::vector<std::string>& names();
  // An index outside names() is logged as an error and changes nothing.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  // The highest level until a level is set.
  static int GetQualityLevel();
  // Whether the last level change applied its expensive changes; for tests.
  static bool lastChangeWasExpensive();

  // Mipmap levels skipped on every texture: 0 full resolution; any value is kept.
  static int globalTextureMipmapLimit();
  static void set_globalTextureMipmapLimit(int v);

  // Vertical blanks waited per frame: 0 (off) to 4, default 1; other values clamp.
  static int vSyncCount();
  static void set_vSyncCount(int v);

  static void Reset();
};

}  // namespace engine

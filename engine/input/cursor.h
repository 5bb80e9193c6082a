#pragma once
// The mouse cursor's lock state and visibility, as the game last set them. Headless, so
// nothing is drawn; every new world starts unlocked and visible.
namespace engine {

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

class Cursor {
 public:
  static bool visible();
  static void set_visible(bool v);
  static CursorLockMode lockState();
  static void set_lockState(CursorLockMode mode);
};

}  // namespace engine

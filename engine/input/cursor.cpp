/*
 * Keeps the cursor's visibility and lock mode in one static struct that the accessors read and
 * write directly; a hook registered at static initialisation puts the defaults back.
 */
#include "engine/input/cursor.h"

#include "engine/core/world.h"

namespace engine {

namespace {

struct CursorState {
  bool visible = true;
  CursorLockMode lock = CursorLockMode::None;
};

CursorState& S() {
  // Built on first use, whatever the initialisation order.
  static CursorState s;
  return s;
}

bool RegisterReset() {
  World::RegisterStaticReset([] { S() = CursorState{}; });
  return true;
}
[[maybe_unused]] const bool kReset = RegisterReset();

}  // namespace

bool Cursor::visible() { return S().visible; }
void Cursor::set_visible(bool v) { S().visible = v; }
CursorLockMode Cursor::lockState() { return S().lock; }
void Cursor::set_lockState(CursorLockMode mode) { S().lock = mode; }

}  // namespace engine

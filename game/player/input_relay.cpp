/*
 * Owns the two input back-ends and forwards the static facade calls to the active one. Calls pass
 * through active() to B(), which builds both back-ends if none is active yet. Registrations and
 * pointer values belong to a single back-end, so a record registered before a switch is not found
 * after it.
 */
#include "game/player/input_relay.h"

#include <memory>

#include "engine/core/world.h"
#include "game/player/desktop_input_backend.h"
#include "game/player/touch_input_backend.h"

namespace game {

namespace {

struct Backends {
  std::unique_ptr<InputBackend> touch;
  std::unique_ptr<InputBackend> desktop;
  // Points into one of the two owners above; null means that nothing has been built yet.
  InputBackend* active = nullptr;
};

// A function-local static is constructed on the first call, so use during another file's static
// initialisation also works.
Backends& Slot() {
  static Backends b;
  return b;
}

// The comma expression registers the reset during static initialisation. The reset goes through
// Slot() rather than B(), so it destroys the old back-ends without building new ones; references
// taken earlier from active() end there.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { Slot() = Backends(); }), true);

Backends& B() {
  Backends& b = Slot();
  if (!b.active) {
    b.touch = std::make_unique<TouchInputBackend>();
    b.desktop = std::make_unique<DesktopInputBackend>();
    b.active = b.desktop.get();
  }
  return b;
}

}  // namespace

InputBackend& InputRelay::active() { return *B().active; }
InputBackend& InputRelay::desktopBackend() { return *B().desktop; }
InputBackend& InputRelay::touchBackend() { return *B().touch; }

// Both back-ends live on through a switch, with their registries and pointers intact.
void InputRelay::SwitchBackend(InputBackendKind kind) {
  Backends& b = B();
  if (kind == InputBackendKind::Desktop) b.active = b.desktop.get();
  if (kind == InputBackendKind::Touch) b.active = b.touch.get();
}

bool InputRelay::HasAxis(const std::string& name) { return active().HasAxis(name); }
bool InputRelay::HasButton(const std::string& name) { return active().HasButton(name); }
void InputRelay::RegisterAxis(std::shared_ptr<RelayAxis> axis) { active().RegisterAxis(std::move(axis)); }
void InputRelay::RegisterButton(std::shared_ptr<RelayButton> button) { active().RegisterButton(std::move(button)); }
void InputRelay::UnregisterAxis(const std::string& name) { active().UnregisterAxis(name); }
void InputRelay::UnregisterButton(const std::string& name) { active().UnregisterButton(name); }
std::shared_ptr<RelayAxis> InputRelay::FindAxis(const std::string& name) { return active().FindAxis(name); }

float InputRelay::GetAxis(const std::string& name, bool raw) { return active().ReadAxis(name, raw); }
bool InputRelay::IsButtonHeld(const std::string& name) { return active().IsButtonHeld(name); }
bool InputRelay::WasButtonPressed(const std::string& name) { return active().WasButtonPressed(name); }
bool InputRelay::WasButtonReleased(const std::string& name) { return active().WasButtonReleased(name); }
void InputRelay::PressButton(const std::string& name) { active().PressButton(name); }
void InputRelay::ReleaseButton(const std::string& name) { active().ReleaseButton(name); }
void InputRelay::AxisToPlusOne(const std::string& name) { active().AxisToPlusOne(name); }
void InputRelay::AxisToMinusOne(const std::string& name) { active().AxisToMinusOne(name); }
void InputRelay::AxisToZero(const std::string& name) { active().AxisToZero(name); }
void InputRelay::SetAxisValue(const std::string& name, float value) { active().SetAxisValue(name, value); }
engine::Vector3 InputRelay::PointerPosition() { return active().PointerPosition(); }
// Writes the stored pointer of the active back-end, whichever kind it is.
void InputRelay::SetPointerX(float x) { active().SetPointerX(x); }
void InputRelay::SetPointerY(float y) { active().SetPointerY(y); }
void InputRelay::SetPointerZ(float z) { active().SetPointerZ(z); }

}  // namespace game

/*
 * Forwards reads by name to the engine's input at the moment of the call and adds no state of its
 * own, while the writing half of the interface ends in one helper that throws.
 */
#include "game/player/desktop_input_backend.h"

#include "engine/core/exceptions.h"
#include "engine/input/input.h"

namespace game {

namespace {
// An exception tells the caller at once that the write went nowhere, where an empty setter would
// lose it silently. Being noreturn, it leaves nothing to run after it in a setter.
[[noreturn]] void Refuse() { throw engine::Exception("Exception", DesktopInputBackend::kSetterMessage); }
}  // namespace

float DesktopInputBackend::ReadAxis(const std::string& name, bool raw) {
  // The raw reading skips the engine's smoothing of the axis.
  return raw ? engine::Input::GetAxisRaw(name) : engine::Input::GetAxis(name);
}
bool DesktopInputBackend::IsButtonHeld(const std::string& name) { return engine::Input::GetButton(name); }
bool DesktopInputBackend::WasButtonPressed(const std::string& name) { return engine::Input::GetButtonDown(name); }
bool DesktopInputBackend::WasButtonReleased(const std::string& name) { return engine::Input::GetButtonUp(name); }
void DesktopInputBackend::PressButton(const std::string&) { Refuse(); }
void DesktopInputBackend::ReleaseButton(const std::string&) { Refuse(); }
void DesktopInputBackend::AxisToPlusOne(const std::string&) { Refuse(); }
void DesktopInputBackend::AxisToMinusOne(const std::string&) { Refuse(); }
void DesktopInputBackend::AxisToZero(const std::string&) { Refuse(); }
void DesktopInputBackend::SetAxisValue(const std::string&, float) { Refuse(); }
engine::Vector3 DesktopInputBackend::PointerPosition() { return engine::Input::mousePosition(); }

}  // namespace game

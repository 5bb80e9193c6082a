#pragma once
// The virtual input layer's facade: every caller reads named axes and buttons here, and
// the active back-end answers, the engine's input (desktop, the default) or on-screen
// controls (touch). Both back-ends are built on first use; every new world starts with
// fresh ones and the desktop active.
#include <memory>
#include <string>

#include "engine/math/vector3.h"
#include "game/player/input_backend.h"

namespace game {

enum class InputBackendKind { Desktop = 0, Touch = 1 };

class InputRelay {
 public:
  // The names of the engine's input settings (data/project/input.json).
  static constexpr const char* kHorizontal = "Horizontal";
  static constexpr const char* kVertical = "Vertical";
  static constexpr const char* kMouseX = "Mouse X";
  static constexpr const char* kMouseY = "Mouse Y";
  static constexpr const char* kJump = "Jump";

  // Another value changes nothing.
  static void SwitchBackend(InputBackendKind kind);

  static bool HasAxis(const std::string& name);
  static bool HasButton(const std::string& name);
  static void RegisterAxis(std::shared_ptr<RelayAxis> axis);
  static void RegisterButton(std::shared_ptr<RelayButton> button);
  static void UnregisterAxis(const std::string& name);
  static void UnregisterButton(const std::string& name);
  static std::shared_ptr<RelayAxis> FindAxis(const std::string& name);

  static float GetAxis(const std::string& name, bool raw = false);
  static float GetRawAxis(const std::string& name) { return GetAxis(name, true); }
  static bool IsButtonHeld(const std::string& name);
  static bool WasButtonPressed(const std::string& name);
  static bool WasButtonReleased(const std::string& name);
  // The setters throw while the desktop back-end is active.
  static void PressButton(const std::string& name);
  static void ReleaseButton(const std::string& name);
  static void AxisToPlusOne(const std::string& name);
  static void AxisToMinusOne(const std::string& name);
  static void AxisToZero(const std::string& name);
  static void SetAxisValue(const std::string& name, float value);
  static engine::Vector3 PointerPosition();
  static void SetPointerX(float x);
  static void SetPointerY(float y);
  static void SetPointerZ(float z);

  static InputBackend& active();
  static InputBackend& desktopBackend();
  static InputBackend& touchBackend();
};

}  // namespace game

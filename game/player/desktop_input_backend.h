#pragma once
// The engine's own input behind the virtual input layer. Its registry is kept but never
// read; the six setters throw the general exception with one message.
#include "game/player/input_backend.h"

namespace game {

class DesktopInputBackend : public InputBackend {
 public:
  static constexpr const char* kSetterMessage =
      "The desktop input back-end takes no virtual input; switch the relay to the touch back-end first.";

  float ReadAxis(const std::string& name, bool raw) override;
  bool IsButtonHeld(const std::string& name) override;
  bool WasButtonPressed(const std::string& name) override;
  bool WasButtonReleased(const std::string& name) override;
  void PressButton(const std::string& name) override;
  void ReleaseButton(const std::string& name) override;
  void AxisToPlusOne(const std::string& name) override;
  void AxisToMinusOne(const std::string& name) override;
  void AxisToZero(const std::string& name) override;
  void SetAxisValue(const std::string& name, float value) override;
  engine::Vector3 PointerPosition() override;
};

}  // namespace game

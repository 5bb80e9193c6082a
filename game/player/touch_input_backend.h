#pragma once
// On-screen controls behind the virtual input layer: every answer comes from the
// registry, and a name it does not hold gets a record first (registered through the
// facade, so into the active back-end).
#include <memory>

#include "game/player/input_backend.h"

namespace game {

class TouchInputBackend : public InputBackend {
 public:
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
  engine::Vector3 PointerPosition() override { return virtualPointer(); }

  void CreateAxis(const std::string& name);
  void CreateButton(const std::string& name);

 private:
  // The record for `name`, made on demand.
  std::shared_ptr<RelayAxis> Axis(const std::string& name);
  std::shared_ptr<RelayButton> Button(const std::string& name);
};

}  // namespace game

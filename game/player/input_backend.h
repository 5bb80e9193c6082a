#pragma once
// The virtual input layer's records and the back-end base. A back-end answers the
// eleven input operations and keeps a registry of named virtual axes and buttons; the
// records are shared between their owner (an on-screen control) and the registry.
#include <map>
#include <memory>
#include <string>

#include "engine/math/vector3.h"

namespace game {

class RelayAxis {
 public:
  explicit RelayAxis(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void SetValue(float v) { value_ = v; }
  float Value() const { return value_; }
  float RawValue() const { return value_; }
  // Removes its name from the active back-end's axes.
  void Deregister() const;

 private:
  std::string name_;
  float value_ = 0.0f;
};

// Edges by frame number: a press or release recorded in frame N reads as pressed or
// released in frame N + 1 only, whatever order scripts run in within frame N.
class RelayButton {
 public:
  explicit RelayButton(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // Ignored while held.
  void Press();
  // Recorded whether or not the button was held.
  void Release();
  bool IsHeld() const { return held_; }
  bool WasPressed() const;
  bool WasReleased() const;
  int pressFrame() const { return pressFrame_; }
  int releaseFrame() const { return releaseFrame_; }
  // Removes its name from the active back-end's buttons.
  void Deregister() const;

 private:
  std::string name_;
  int pressFrame_ = -5;
  int releaseFrame_ = -5;
  bool held_ = false;
};

class InputBackend {
 public:
  virtual ~InputBackend() = default;

  virtual float ReadAxis(const std::string& name, bool raw) = 0;
  virtual bool IsButtonHeld(const std::string& name) = 0;
  virtual bool WasButtonPressed(const std::string& name) = 0;
  virtual bool WasButtonReleased(const std::string& name) = 0;
  virtual void PressButton(const std::string& name) = 0;
  virtual void ReleaseButton(const std::string& name) = 0;
  virtual void AxisToPlusOne(const std::string& name) = 0;
  virtual void AxisToMinusOne(const std::string& name) = 0;
  virtual void AxisToZero(const std::string& name) = 0;
  virtual void SetAxisValue(const std::string& name, float value) = 0;
  virtual engine::Vector3 PointerPosition() = 0;

  bool HasAxis(const std::string& name) const { return axes_.contains(name); }
  bool HasButton(const std::string& name) const { return buttons_.contains(name); }
  // A name already taken logs an error and keeps the first record.
  void RegisterAxis(std::shared_ptr<RelayAxis> axis);
  void RegisterButton(std::shared_ptr<RelayButton> button);
  void UnregisterAxis(const std::string& name) { axes_.erase(name); }
  void UnregisterButton(const std::string& name) { buttons_.erase(name); }
  // Null when the name is not registered.
  std::shared_ptr<RelayAxis> FindAxis(const std::string& name) const;
  std::shared_ptr<RelayButton> FindButton(const std::string& name) const;
  void SetPointerX(float x) { pointer_.x = x; }
  void SetPointerY(float y) { pointer_.y = y; }
  void SetPointerZ(float z) { pointer_.z = z; }
  engine::Vector3 virtualPointer() const { return pointer_; }

 private:
  engine::Vector3 pointer_;
  std::map<std::string, std::shared_ptr<RelayAxis>> axes_;
  std::map<std::string, std::shared_ptr<RelayButton>> buttons_;
};

}  // namespace game

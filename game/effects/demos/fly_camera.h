#pragma once
// A free-flying camera for the sample scenes: mouse look while the cursor is locked,
// movement axes with Shift to speed up and Control to slow down, Q and E to climb.
#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class FlyCamera : public engine::MonoBehaviour {
  ENGINE_OBJECT(FlyCamera, engine::MonoBehaviour)

 public:
  float LookSpeed = 90.0f;
  float MoveSpeed = 10.0f;
  float SlowFactor = 0.25f;
  float FastFactor = 3.0f;
  float ClimbSpeed = 4.0f;

  bool CursorLocked() const { return cursorLocked_; }
  void set_CursorLocked(bool v);
  float Yaw() const { return yaw_; }
  float Pitch() const { return pitch_; }

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<FlyCamera>& d);

 private:
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  bool cursorLocked_ = true;
};

}  // namespace game

#pragma once
// The on-screen joystick, as far as the motor reads it: the knob's offset from the
// centre and the value made from it. Pointer handling, the knob's return and the canvas
// group come with the touch controls.
#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class VirtualJoystick : public engine::MonoBehaviour {
  ENGINE_OBJECT(VirtualJoystick, engine::MonoBehaviour)

 public:
  float returnSpeed = 15.0f;
  float radius = 65.0f;

  bool dragging = false;
  bool pressed = false;
  engine::Vector2 knobPosition;  // anchored position of the knob

  // knobPosition / radius inside the circle, the normalised position from the rim out.
  engine::Vector2 GetValue() const;
  engine::Vector3 GetValue3D() const;
  bool IsPressed() const { return pressed; }

  static void Declare(engine::Declaration<VirtualJoystick>& d);
};

}  // namespace game

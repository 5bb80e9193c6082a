#include "game/player/virtual_joystick.h"

#include "engine/data/declare.h"

namespace game {

engine::Vector2 VirtualJoystick::GetValue() const {
  if (knobPosition.magnitude() < radius) return knobPosition / radius;
  return knobPosition.normalized();
}

engine::Vector3 VirtualJoystick::GetValue3D() const {
  engine::Vector2 v = GetValue();
  return engine::Vector3(v.x, 0.0f, v.y);
}

void VirtualJoystick::Declare(engine::Declaration<VirtualJoystick>& d) {
  d.Field("returnSpeed", &VirtualJoystick::returnSpeed).Field("radius", &VirtualJoystick::radius);
}
ENGINE_REGISTER(VirtualJoystick)

}  // namespace game

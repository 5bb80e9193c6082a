#pragma once
// An on-screen pad or button, as far as the input state reads it: held, toggled, the
// one-frame press and release pulses and the drag velocity. Pointer handling, alpha and
// following the finger come with the touch controls.
#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class TouchDragPad : public engine::MonoBehaviour {
  ENGINE_OBJECT(TouchDragPad, engine::MonoBehaviour)

 public:
  float idleAlpha = 0.5f;
  float pressedAlpha = 1.0f;
  bool highlightWhenHeld = true;
  bool followPointer = false;

  bool held = false;
  bool toggled = false;
  bool pressedPulse = false;
  bool releasedPulse = false;
  engine::Vector2 dragVelocity;  // screen units per second

  bool IsHeld() const { return held; }
  bool IsToggled() const { return toggled; }
  bool WasPressed() const { return pressedPulse; }
  bool WasReleased() const { return releasedPulse; }
  engine::Vector2 GetDragDelta() const;

  static void Declare(engine::Declaration<TouchDragPad>& d);
};

}  // namespace game

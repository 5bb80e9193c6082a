#pragma once
// Whether the on-screen touch controls drive the player, and what they say. A pad counts
// as present while its reference is set and its object exists; an absent pad reads as
// false or zero, an absent joystick throws in GetMoveVector.
#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "game/player/touch_drag_pad.h"
#include "game/player/touch_look_area.h"
#include "game/player/virtual_joystick.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

struct TouchControlSet {
  engine::Ref<VirtualJoystick> joystick;
  engine::Ref<TouchLookArea> lookArea;
  engine::Ref<TouchDragPad> runPad;
  engine::Ref<TouchDragPad> jumpPad;
  engine::Ref<TouchDragPad> togglePad;
  engine::Ref<TouchDragPad> lookPad;
  engine::Ref<TouchDragPad> actionPad;

  static void Declare(engine::Declaration<TouchControlSet>& d);
};

class PlayerInputState : public engine::MonoBehaviour {
  ENGINE_OBJECT(PlayerInputState, engine::MonoBehaviour)

 public:
  bool useTouchControls = true;
  TouchControlSet controls;

  // (joystick x, 0, joystick y).
  engine::Vector3 GetMoveVector() const;
  engine::Vector2 GetLookAreaDelta() const;
  engine::Vector2 GetLookPadDelta() const;
  bool IsLookPadHeld() const;
  bool IsRunHeld() const;
  bool IsJumpHeld() const;
  bool IsTogglePadOn() const;
  bool WasActionPadReleased() const;
  void EnableTouchControls() { useTouchControls = true; }

  static void Declare(engine::Declaration<PlayerInputState>& d);
};

}  // namespace game

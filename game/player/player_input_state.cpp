/*
 * Answers each question about the touch controls by asking one widget at the moment of the call,
 * so no input is stored between calls. The queries do not look at useTouchControls, so clearing
 * that flag does not silence them.
 */
#include "game/player/player_input_state.h"

#include "engine/data/declare.h"

namespace game {

void TouchControlSet::Declare(engine::Declaration<TouchControlSet>& d) {
  d.Field("joystick", &TouchControlSet::joystick)
      .Field("lookArea", &TouchControlSet::lookArea)
      .Field("runPad", &TouchControlSet::runPad)
      .Field("jumpPad", &TouchControlSet::jumpPad)
      .Field("togglePad", &TouchControlSet::togglePad)
      .Field("lookPad", &TouchControlSet::lookPad)
      .Field("actionPad", &TouchControlSet::actionPad);
}

// The stick's vertical axis becomes z, which puts the movement on the ground plane: a stick at
// (0.5, 1) gives (0.5, 0, 1).
engine::Vector3 PlayerInputState::GetMoveVector() const {
  engine::Vector2 v = controls.joystick->GetValue();
  return engine::Vector3(v.x, 0.0f, v.y);
}

engine::Vector2 PlayerInputState::GetLookAreaDelta() const {
  return controls.lookArea ? controls.lookArea->GetDragDelta() : engine::Vector2::zero();
}

engine::Vector2 PlayerInputState::GetLookPadDelta() const {
  return controls.lookPad ? controls.lookPad->GetDragDelta() : engine::Vector2::zero();
}

// In this and the next queries the reference is tested first, and the short circuit keeps an
// absent pad from being dereferenced.
bool PlayerInputState::IsLookPadHeld() const { return controls.lookPad && controls.lookPad->IsHeld(); }
bool PlayerInputState::IsRunHeld() const { return controls.runPad && controls.runPad->IsHeld(); }
bool PlayerInputState::IsJumpHeld() const { return controls.jumpPad && controls.jumpPad->IsHeld(); }
bool PlayerInputState::IsTogglePadOn() const { return controls.togglePad && controls.togglePad->IsToggled(); }
bool PlayerInputState::WasActionPadReleased() const {
  return controls.actionPad && controls.actionPad->WasReleased();
}

void PlayerInputState::Declare(engine::Declaration<PlayerInputState>& d) {
  d.Field("useTouchControls", &PlayerInputState::useTouchControls)
      .Field("controls", &PlayerInputState::controls)
      .Method("EnableTouchControls", &PlayerInputState::EnableTouchControls);
}
ENGINE_REGISTER(PlayerInputState)

}  // namespace game

/*
 * Walks a character controller straight from the raw movement axes. The base mover's update tests
 * two gates, the control setting and the capture handler, before the shared MoveStep; the second
 * mover's update has only moveEnabled to pass.
 */
#include "game/player/simple_character_mover.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "game/flow/quality_settings_applier.h"
#include "game/player/first_person_motor.h"
#include "game/threats/player_capture_handler.h"

namespace game {

void SimpleCharacterMover::GatedUpdate() {
  if (!QualitySettingsApplier::instance->simpleControls) return;
  if (GetComponent<PlayerCaptureHandler>()->frozen) return;
  if (moveEnabled) MoveStep();
}

void SimpleCharacterMover::MoveStep() {
  engine::Vector3 v(engine::Input::GetAxisRaw(FirstPersonMotor::kHorizontalAxis), 0.0f,
                    engine::Input::GetAxisRaw(FirstPersonMotor::kVerticalAxis));
  // Input (1, 1) has squared length 2 and is cut to about (0.71, 0.71), so diagonals are no
  // faster; shorter input keeps its partial speed.
  if (v.sqrMagnitude() > 1.0f) v = v / v.magnitude();
  controller->Move(transform()->TransformDirection(v) * moveSpeed * engine::Time::deltaTime());
}

void SimpleCharacterMover2::Awake() {
  // The base call fetches the controller that MoveStep uses once the component is enabled.
  SimpleCharacterMover::Awake();
  set_enabled(false);
}

void SimpleCharacterMover::Declare(engine::Declaration<SimpleCharacterMover>& d) {
  d.Field("moveSpeed", &SimpleCharacterMover::moveSpeed).Field("moveEnabled", &SimpleCharacterMover::moveEnabled);
}
ENGINE_REGISTER(SimpleCharacterMover)
ENGINE_REGISTER(SimpleCharacterMover2)

}  // namespace game

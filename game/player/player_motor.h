#pragma once
// The later copy of the first-person motor: the same fields and steps, except that its
// crouch height defaults to 1.0, its input step ignores inputEnabled, and it starts the
// scene with a second of slow motion.
#include "engine/core/coroutine.h"
#include "game/player/first_person_motor.h"

namespace game {

class PlayerMotor : public FirstPersonMotor {
  ENGINE_OBJECT(PlayerMotor, FirstPersonMotor)

 public:
  // The time scale drops to a tenth for the first second of real time.
  static constexpr float kSlowTimeScale = 0.1f;

  PlayerMotor() { crouchHeight = 1.0f; }

  void Setup() override;
  void InputStep() override { ReadInput(); }
  engine::IEnumerator SlowMotionIntro();

  static void Declare(engine::Declaration<PlayerMotor>& d);
};

}  // namespace game

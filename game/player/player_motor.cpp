#include "game/player/player_motor.h"

#include "engine/core/time.h"
#include "engine/data/declare.h"

namespace game {

void PlayerMotor::Setup() {
  StartCoroutine(SlowMotionIntro());
  FirstPersonMotor::Setup();
}

engine::IEnumerator PlayerMotor::SlowMotionIntro() {
  engine::Time::set_timeScale(kSlowTimeScale);
  // A tenth of a second of scaled time: one second of real time.
  co_yield engine::WaitForSeconds(0.1f);
  engine::Time::set_timeScale(1.0f);
}

void PlayerMotor::Declare(engine::Declaration<PlayerMotor>& d) { d.Routine("SlowMotionIntro", &PlayerMotor::SlowMotionIntro); }
ENGINE_REGISTER(PlayerMotor)

}  // namespace game

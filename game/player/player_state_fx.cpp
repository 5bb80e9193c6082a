/*
 * Times how long the character controller is off the ground, drives the wind volume from that and
 * starts the landing and stun routines when a long fall ends. The routines and the update share
 * the timing and landing flags, and FastForward cuts the routines short and finishes their
 * clean-up itself. Controls are switched through one helper that follows the scheme read in the
 * latest update.
 */
#include "game/player/player_state_fx.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "game/flow/quality_settings_applier.h"
#include "game/player/first_person_motor.h"
#include "game/player/player_action_input.h"
#include "game/player/simple_character_mover.h"

namespace game {

void PlayerStateFx::Awake() { controller = GetComponent<engine::CharacterController>(); }

void PlayerStateFx::AirStep() {
  classicControls = !QualitySettingsApplier::instance->simpleControls;
  const float dt = engine::Time::deltaTime();
  // Here falling still holds the previous update's result. With a dt of 0.02, the first airborne
  // update adds nothing, later ones add 0.04 with the second addition below, and the landing one
  // adds 0.02.
  if (falling) airTime += dt;
  if (!controller->isGrounded()) {
    grounded = false;
    if (falling) airTime += dt;
  } else {
    grounded = true;
    // This test must precede the grounded branch below, which zeroes airTime. The flag keeps a
    // second landing from starting while the first routine waits.
    if (airTime > kLandingAirTime && !landingRunning) {
      engine::Debug::Log(kLandingMessage, this);
      landingRunning = true;
      StartCoroutine(LandingRoutine());
      airTime = 0.0f;
      falling = false;
    }
  }
  engine::AudioSource& wind = *windSource->GetComponent<engine::AudioSource>();
  if (grounded) {
    // At these rates full wind fades out in about 0.14 s and takes about 0.33 s to build up.
    wind.set_volume(engine::Mathf::Max(0.0f, wind.volume() - 7.0f * dt));
    airTime = 0.0f;
    falling = false;
  } else {
    if (airTime > kWindAirTime) wind.set_volume(engine::Mathf::Min(1.0f, wind.volume() + 3.0f * dt));
    falling = true;
  }
}

engine::IEnumerator PlayerStateFx::LandingRoutine() {
  StartCoroutine(StunRoutine());
  animator->SetBool(kLandingParameter, true);
  co_yield engine::WaitForSeconds(1.0f);
  animator->SetBool(kLandingParameter, false);
  landingRunning = false;
}

engine::IEnumerator PlayerStateFx::StunRoutine() {
  // This comes before stunned is set because ToggleCrouch changes nothing during a stun. It still
  // asks for headroom, so a player without room stays crouched.
  if (motor->crouched) actionInput->ToggleCrouch(false);
  stunned = true;
  engine::Transform& b = *body->transform();
  const engine::Vector3 e = b.eulerAngles();
  b.set_eulerAngles(engine::Vector3(0.0f, e.y, e.z));
  SetControls(false);
  co_yield engine::WaitForSeconds(kStunSeconds);
  SetControls(true);
  stunned = false;
}

void PlayerStateFx::SetControls(bool on) {
  if (classicControls) {
    motor->set_enabled(on);
    lookBehaviour->set_enabled(on);
  } else {
    simpleMover->moveEnabled = on;
    simpleLook->set_enabled(on);
  }
}

void PlayerStateFx::FastForward() {
  // Stopped routines never reach the lines after their waits, so their flags and the animator
  // parameter are reset here. The controls and landingRunning wait for RestoreControls, and until
  // then an interrupted landing keeps new ones from starting.
  StopAllCoroutines();
  airTime = 0.0f;
  stunned = false;
  animator->set_speed(kFastForwardSpeed);
  animator->SetBool(kLandingParameter, false);
  Invoke("RestoreControls", kRestoreDelay);
}

void PlayerStateFx::RestoreControls() {
  animator->set_speed(1.0f);
  landingRunning = false;
  SetControls(true);
}

void PlayerStateFx::Declare(engine::Declaration<PlayerStateFx>& d) {
  using P = PlayerStateFx;
  d.Field("windSource", &P::windSource)
      .Field("animator", &P::animator)
      .Field("motor", &P::motor)
      .Field("lookBehaviour", &P::lookBehaviour)
      .Field("simpleMover", &P::simpleMover)
      .Field("simpleLook", &P::simpleLook)
      .Field("body", &P::body)
      .Field("actionInput", &P::actionInput)
      .ReadOnly("airTime", &P::airTime)
      .ReadOnly("falling", &P::falling)
      .ReadOnly("landingRunning", &P::landingRunning)
      .ReadOnly("stunned", &P::stunned)
      .Method("FastForward", &P::FastForward)
      .Method("RestoreControls", &P::RestoreControls)
      .Routine("LandingRoutine", &P::LandingRoutine)
      .Routine("StunRoutine", &P::StunRoutine);
}
ENGINE_REGISTER(PlayerStateFx)

}  // namespace game

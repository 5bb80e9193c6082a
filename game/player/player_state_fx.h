#pragma once
// Falling wind and the hard-landing stun. Counted air time grows twice as fast as real
// time; a landing after more than 0.4 of it raises the animator's landing flag for a
// second, stands the player up from a crouch, levels the body and switches the active
// control set (the motor and camera motion, or the simple mover and look) off for 5.2 s.
//
// Every airborne update marks the player falling (so the counting starts at once); the
// wind rises only once more than 0.05 has been counted.
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class FirstPersonMotor;
class SimpleCharacterMover;
class PlayerActionInput;

class PlayerStateFx : public engine::MonoBehaviour {
  ENGINE_OBJECT(PlayerStateFx, engine::MonoBehaviour)

 public:
  static constexpr const char* kLandingParameter = "Landing";
  static constexpr const char* kLandingMessage = "hard landing";
  static constexpr float kLandingAirTime = 0.4f;
  static constexpr float kWindAirTime = 0.05f;
  static constexpr float kStunSeconds = 5.2f;
  static constexpr float kFastForwardSpeed = 9.0f;
  static constexpr float kRestoreDelay = 6.0f;

  engine::Ref<engine::GameObject> windSource;
  engine::Ref<engine::Animator> animator;
  engine::Ref<FirstPersonMotor> motor;
  engine::Ref<engine::Behaviour> lookBehaviour;
  engine::Ref<SimpleCharacterMover> simpleMover;
  engine::Ref<engine::Behaviour> simpleLook;
  engine::Ref<engine::GameObject> body;
  engine::Ref<PlayerActionInput> actionInput;

  engine::Ref<engine::CharacterController> controller;
  float airTime = 0.0f;
  bool falling = false;
  bool grounded = false;
  bool landingRunning = false;
  bool classicControls = true;
  bool stunned = false;

  void Awake() override;
  void Update() override { AirStep(); }

  void AirStep();
  engine::IEnumerator LandingRoutine();
  engine::IEnumerator StunRoutine();
  void FastForward();
  void RestoreControls();

  static void Declare(engine::Declaration<PlayerStateFx>& d);

 private:
  void SetControls(bool on);
};

}  // namespace game

#pragma once
// A character-controller walker: walks or sprints (left Shift) along the ground's slope,
// jumps, falls under scaled gravity, plays footstep, jump and landing clips, bobs and dips
// the main camera, widens its field of view while sprinting, turns body and camera with
// the look rotator and pushes loose bodies it walks into. Landing and edge detection run
// at frame rate, movement in the physics step.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_messages.h"
#include "engine/render/camera.h"
#include "game/player/field_of_view_pulse.h"
#include "game/player/landing_dip.h"
#include "game/player/look_rotator.h"
#include "game/player/step_bob_curve.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class FirstPersonMover : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(FirstPersonMover, engine::MonoBehaviour)

 public:
  // Settings (scene data gives the scalars).
  float walkingSpeed = 0.0f;
  float sprintSpeed = 0.0f;
  float sprintStrideFactor = 0.0f;
  float takeOffSpeed = 0.0f;
  float groundHoldSpeed = 0.0f;
  float gravityFactor = 0.0f;
  LookRotator lookRotator;
  bool pulseEnabled = false;
  FieldOfViewPulse fieldOfViewPulse;
  bool bobEnabled = false;
  StepBobCurve headBob;
  LandingDip landingDip;
  float strideLength = 0.0f;
  // Fewer than two clips play no footstep: the last one played is kept out of the draw.
  std::vector<engine::Ref<engine::AudioClip>> footstepClips;
  engine::Ref<engine::AudioClip> jumpClip;
  engine::Ref<engine::AudioClip> landingClip;

  // Run-time state.
  bool walking = false;
  engine::Ref<engine::Camera> camera;
  bool jumpRequested = false;
  engine::Vector2 input;
  engine::Vector3 moveDirection;
  engine::Ref<engine::CharacterController> controller;
  int collisionFlags = 0;
  bool previouslyGrounded = false;
  engine::Vector3 cameraRestPosition;
  float stepCycle = 0.0f;
  float nextStep = 0.0f;
  bool jumping = false;
  engine::Ref<engine::AudioSource> audioSource;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

  static void Declare(engine::Declaration<FirstPersonMover>& d);

 private:
  float ReadMoveInput();
  void AdvanceStepCycle(float speed);
  void PlayFootstep();
  void PlayJumpClip();
  void PlayLandingClip();
  void PlaceCamera(float speed);
  void TurnView();
  float StrideSpeed(float speed) const;
};

}  // namespace game

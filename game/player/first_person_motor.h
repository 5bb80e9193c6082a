#pragma once
// Walks the player's body with the object's character controller: movement, run and jump
// input (desktop keys and axes, or the touch controls through PlayerInputState), gravity
// with a small downward push that keeps the body grounded, sliding down slopes too steep
// to stand on, a step-counted jump, and a lower, slower body while crouched. The crouch
// flag is set from outside (PlayerActionInput), which asks CanStandUp first.
//
// The movement step runs in FixedUpdate (so jumpDelaySteps counts fixed steps and the
// controller moves by the fixed delta time); the input step runs in Update.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/input/key_code.h"
#include "engine/math/vector3.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_messages.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PlayerInputState;
class FootstepClipPlayer;

class FirstPersonMotor : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(FirstPersonMotor, engine::MonoBehaviour)

 public:
  // The engine input axes and the layer whose objects leave no headroom.
  static constexpr const char* kHorizontalAxis = "Horizontal";
  static constexpr const char* kVerticalAxis = "Vertical";
  static constexpr const char* kBlockingLayer = "Blocking";

  // Settings.
  bool inputEnabled = true;
  bool hideCursor = true;
  float gravity = 20.0f;
  float walkSpeed = 6.0f;
  float runSpeed = 11.0f;
  float jumpSpeed = 8.0f;
  float crouchSpeed = 2.0f;
  float crouchHeight = 0.6f;
  engine::KeyCode runKey = engine::KeyCode::LeftShift;
  engine::KeyCode jumpKey = engine::KeyCode::Space;
  bool airControl = true;
  bool crouchEnabled = true;
  bool jumpEnabled = true;
  bool runEnabled = true;
  int jumpDelaySteps = 1;
  float groundPush = 0.75f;
  float slideSpeed = 2.0f;

  // Filled at start-up.
  engine::Ref<engine::CharacterController> controller;
  engine::Ref<PlayerInputState> inputState;
  engine::Ref<FootstepClipPlayer> clipPlayer;
  engine::Ref<engine::Transform> body;
  engine::Ref<engine::AudioSource> audioSource;

  // Run-time state.
  bool hasMoveInput = false;
  engine::Vector3 moveDirection;  // the velocity handed to the controller
  engine::Vector3 contactPoint;
  engine::Vector3 slopeNormal;
  engine::RaycastHit groundHit;
  bool steerable = false;
  bool crouching = false;
  bool grounded = false;
  bool sliding = false;
  bool crouched = false;
  bool jumpPressed = false;
  bool runPressed = false;
  int jumpTimer = 0;
  int farFromContact = 0;
  int jumpSoundCount = 0;
  int touchRunBoost = 0;
  float diagonalFactor = 1.0f;
  float crouchedHeight = 0.0f;
  float inputX = 0.0f;
  float inputY = 0.0f;
  float standingHeight = 0.0f;
  float groundRayLength = 0.0f;
  float slideLimit = 0.0f;
  float speed = 0.0f;
  std::string surfaceTag;

  // True when nothing of the blocking layer is above the body.
  virtual bool CanStandUp();
  bool IsCrouched() const { return crouched; }
  bool IsGrounded() const { return grounded; }
  bool IsRunPressed() const { return runPressed; }
  const std::string& GetSurfaceTag() const { return surfaceTag; }
  // The controller's horizontal speed is below half the walking speed.
  bool IsSlowEnoughToSlide() const;
  static void PlayClip(const engine::Ref<engine::AudioClip>& clip, const engine::Ref<engine::AudioSource>& source);

  void CacheComponents();
  virtual void Setup();
  void MovementStep();
  virtual void InputStep();
  void OnControllerContact(const engine::ControllerColliderHit& hit);

  void Awake() override { CacheComponents(); }
  void Start() override { Setup(); }
  void FixedUpdate() override { MovementStep(); }
  void Update() override { InputStep(); }
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override { OnControllerContact(hit); }

  static void Declare(engine::Declaration<FirstPersonMotor>& d);

 protected:
  // The input step without the inputEnabled gate.
  void ReadInput();
};

}  // namespace game

/*
 * Splits walking between the frame and the physics step, joined by jumpRequested,
 * previouslyGrounded and moveDirection. Update turns the view, latches the jump button and reacts
 * to leaving or reaching the ground; FixedUpdate reads the axes, builds the velocity, moves the
 * controller, and only then advances the footsteps and places the camera, since both use the
 * controller's velocity. The flags returned by Move are kept for the collision callback, which
 * decides from them whether to push a body.
 */
#include "game/player/first_person_mover.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/player/input_relay.h"

namespace game {

using engine::Vector3;

void FirstPersonMover::Start() {
  controller = GetComponent<engine::CharacterController>();
  camera = engine::Camera::main();
  if (camera) cameraRestPosition = camera->transform()->localPosition();
  fieldOfViewPulse.Prepare(camera);
  headBob.Prepare(camera, strideLength);
  stepCycle = 0.0f;
  nextStep = 0.0f;
  jumping = false;
  audioSource = GetComponent<engine::AudioSource>();
  lookRotator.Attach(transform(), camera->transform());
}

void FirstPersonMover::Update() {
  TurnView();
  // A press may fall in a frame with no physics step, so it stays latched until a grounded step
  // uses it.
  if (!jumpRequested) jumpRequested = InputRelay::WasButtonPressed(InputRelay::kJump);
  const bool grounded = controller->isGrounded();
  if (!previouslyGrounded && grounded) {
    StartCoroutine(landingDip.RunDip());
    PlayLandingClip();
    moveDirection.y = 0.0f;
    jumping = false;
  }
  // Walking off an edge drops the downward hold speed, so the fall starts from zero; a jump is
  // excluded because it must keep its take-off speed.
  if (!grounded && !jumping && previouslyGrounded) moveDirection.y = 0.0f;
  previouslyGrounded = grounded;
}

void FirstPersonMover::FixedUpdate() {
  const float speed = ReadMoveInput();
  Vector3 desired = transform()->forward() * input.y + transform()->right() * input.x;
  engine::RaycastHit hit;
  engine::Physics::SphereCast(transform()->position(), controller->radius(), Vector3::down(), hit,
                              controller->height() * 0.5f, engine::Physics::AllLayers,
                              engine::QueryTriggerInteraction::Ignore);
  // Following the slope shortens the horizontal part: heading along x with normal (0.6, 0.8, 0)
  // gives (0.8, -0.6, 0), so speed 5 moves 4 along x. Normalising leaves input to set only the
  // direction, while speed sets the pace.
  desired = Vector3::ProjectOnPlane(desired, hit.normal()).normalized();
  moveDirection.x = desired.x * speed;
  moveDirection.z = desired.z * speed;
  if (controller->isGrounded()) {
    moveDirection.y = -groundHoldSpeed;
    if (jumpRequested) {
      moveDirection.y = takeOffSpeed;
      PlayJumpClip();
      jumpRequested = false;
      jumping = true;
    }
  } else {
    moveDirection += engine::Physics::gravity() * gravityFactor * engine::Time::fixedDeltaTime();
  }
  collisionFlags = static_cast<int>(controller->Move(moveDirection * engine::Time::fixedDeltaTime()));
  AdvanceStepCycle(speed);
  PlaceCamera(speed);
  lookRotator.RefreshCursorLock();
}

float FirstPersonMover::ReadMoveInput() {
  const float h = InputRelay::GetAxis(InputRelay::kHorizontal, false);
  const float v = InputRelay::GetAxis(InputRelay::kVertical, false);
  const bool wasWalking = walking;
  walking = !engine::Input::GetKey(engine::KeyCode::LeftShift);
  const float speed = walking ? walkingSpeed : sprintSpeed;
  input = engine::Vector2(h, v);
  if (input.sqrMagnitude() > 1.0f) input.Normalize();
  // The pulse starts only on a change between walking and sprinting while the body moves. Stopping
  // the earlier pulse first keeps widening and restoring from running together.
  if (walking != wasWalking && pulseEnabled && controller->velocity().sqrMagnitude() > 0.0f) {
    StopAllCoroutines();
    StartCoroutine(walking ? fieldOfViewPulse.Restore() : fieldOfViewPulse.Widen());
  }
  return speed;
}

float FirstPersonMover::StrideSpeed(float speed) const {
  // Actual and chosen speed are added, so walking at 5 advances the cycle by 10 a second; with a
  // strideLength of 5 that is a step every half second.
  return controller->velocity().magnitude() + speed * (walking ? 1.0f : sprintStrideFactor);
}

void FirstPersonMover::AdvanceStepCycle(float speed) {
  if (controller->velocity().sqrMagnitude() > 0.0f && (input.x != 0.0f || input.y != 0.0f))
    stepCycle += StrideSpeed(speed) * engine::Time::fixedDeltaTime();
  if (stepCycle > nextStep) {
    // The next mark counts from the current cycle, not the old mark, so overshoot is not carried
    // over.
    nextStep = stepCycle + strideLength;
    PlayFootstep();
  }
}

void FirstPersonMover::PlayFootstep() {
  if (!controller->isGrounded()) return;
  const int count = static_cast<int>(footstepClips.size());
  if (count < 2) return;
  // The upper bound is exclusive and slot 0 is skipped, as it holds the last clip played. From A,
  // B, C a draw of 2 plays C and leaves C, B, A. The source's clip serves as the temporary for the
  // swap, so it must not change in between.
  const int n = engine::Random::Range(1, count);
  audioSource->set_clip(footstepClips[n]);
  audioSource->PlayOneShot(audioSource->clip());
  footstepClips[n] = footstepClips[0];
  footstepClips[0] = audioSource->clip();
}

void FirstPersonMover::PlayJumpClip() {
  audioSource->set_clip(jumpClip);
  audioSource->Play();
}

void FirstPersonMover::PlayLandingClip() {
  audioSource->set_clip(landingClip);
  audioSource->Play();
  // Puts the next footstep shortly after the landing sound: at a stride speed of 10 it comes 0.05
  // seconds later.
  nextStep = stepCycle + 0.5f;
}

void FirstPersonMover::PlaceCamera(float speed) {
  if (!bobEnabled) return;
  const bool moving = controller->velocity().magnitude() > 0.0f && controller->isGrounded();
  headBob.PlaceCamera(camera->transform(), moving, moving ? StrideSpeed(speed) : 0.0f, cameraRestPosition.y,
                      landingDip.CurrentOffset());
}

void FirstPersonMover::TurnView() { lookRotator.ApplyLook(transform(), camera->transform()); }

void FirstPersonMover::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  auto body = hit.collider()->attachedRigidbody();
  // This is an exact comparison, so contact below together with a side still pushes. The flags
  // come from the last finished Move.
  if (collisionFlags == static_cast<int>(engine::CollisionFlags::Below)) return;
  if (!body || body->isKinematic()) return;
  body->AddForceAtPosition(controller->velocity() * 0.1f, hit.point(), engine::ForceMode::Impulse);
}

void FirstPersonMover::Declare(engine::Declaration<FirstPersonMover>& d) {
  d.Field("walkingSpeed", &FirstPersonMover::walkingSpeed)
      .Field("sprintSpeed", &FirstPersonMover::sprintSpeed)
      .Field("sprintStrideFactor", &FirstPersonMover::sprintStrideFactor)
      .Field("takeOffSpeed", &FirstPersonMover::takeOffSpeed)
      .Field("groundHoldSpeed", &FirstPersonMover::groundHoldSpeed)
      .Field("gravityFactor", &FirstPersonMover::gravityFactor)
      .Field("lookRotator", &FirstPersonMover::lookRotator)
      .Field("pulseEnabled", &FirstPersonMover::pulseEnabled)
      .Field("fieldOfViewPulse", &FirstPersonMover::fieldOfViewPulse)
      .Field("bobEnabled", &FirstPersonMover::bobEnabled)
      .Field("headBob", &FirstPersonMover::headBob)
      .Field("landingDip", &FirstPersonMover::landingDip)
      .Field("strideLength", &FirstPersonMover::strideLength)
      .Field("footstepClips", &FirstPersonMover::footstepClips)
      .Field("jumpClip", &FirstPersonMover::jumpClip)
      .Field("landingClip", &FirstPersonMover::landingClip)
      .ReadOnly("moveDirection", &FirstPersonMover::moveDirection)
      .ReadOnly("stepCycle", &FirstPersonMover::stepCycle)
      .ReadOnly("nextStep", &FirstPersonMover::nextStep)
      .ReadOnly("jumping", &FirstPersonMover::jumping);
}
ENGINE_REGISTER(FirstPersonMover)

}  // namespace game

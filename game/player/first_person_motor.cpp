/*
 * Turns input read each frame into a velocity applied in the fixed step. ReadInput leaves the axes
 * and the run and jump flags in fields; MovementStep combines them with the ground below into
 * moveDirection, moves the controller and keeps grounded for the next round. Contacts feed back
 * through OnControllerContact, whose point is a second place to probe the ground. CacheComponents
 * must run before Setup, which reads the controller's size.
 */
#include "game/player/first_person_motor.h"

#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/physics/layer_mask.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/player_input_state.h"

namespace game {

using engine::Vector3;

void FirstPersonMotor::CacheComponents() {
  controller = GetComponent<engine::CharacterController>();
  inputState = GetComponent<PlayerInputState>();
  clipPlayer = GetComponent<FootstepClipPlayer>();
}

void FirstPersonMotor::Setup() {
  standingHeight = controller->height();
  const float diameter = 2.0f * controller->radius();
  // A capsule cannot be lower than its two round ends, so with radius 0.4 a crouchHeight of 0.6
  // becomes 0.8.
  crouchedHeight = crouchHeight > diameter ? crouchHeight : diameter;
  body = transform();
  speed = walkSpeed;
  groundRayLength = controller->height() * 0.5f + controller->radius();
  jumpTimer = jumpDelaySteps;
  slideLimit = controller->slopeLimit() - 0.1f;
  audioSource = gameObject()->AddComponent<engine::AudioSource>();
  crouched = false;
}

bool FirstPersonMotor::CanStandUp() {
  const Vector3 origin = controller->bounds().center();
  // The standing ray ends 0.2 above the capsule's top, so height 2 gives 1.2; the crouched length
  // does not depend on the shrunken height.
  const float length = crouched ? 1.2f : controller->height() * 0.5f + 0.2f;
  const int mask = engine::LayerMask::GetMask({kBlockingLayer});
  return !engine::Physics::Raycast(origin, Vector3::up(), length, mask);
}

bool FirstPersonMotor::IsSlowEnoughToSlide() const {
  Vector3 v = controller->velocity();
  v.y = 0.0f;
  return v.magnitude() < walkSpeed * 0.5f;
}

void FirstPersonMotor::PlayClip(const engine::Ref<engine::AudioClip>& clip,
                                const engine::Ref<engine::AudioSource>& source) {
  source->set_clip(clip);
  if (clip) source->Play();
}

void FirstPersonMotor::MovementStep() {
  // Two full axes have a combined length of 1.414, which this factor brings back to 1.
  diagonalFactor = inputX != 0.0f && inputY != 0.0f ? 0.7071f : 1.0f;
  if (grounded) {
    sliding = false;
    const int allLayers = engine::Physics::AllLayers;
    const auto ignore = engine::QueryTriggerInteraction::Ignore;
    // At a ledge the ray from the body's position can miss, so the second starts one unit above
    // the last contact.
    if (!engine::Physics::Raycast(body->position(), Vector3::down(), groundHit, groundRayLength, allLayers, ignore))
      engine::Physics::Raycast(contactPoint + Vector3::up(), Vector3::down(), groundHit, 100.0f, allLayers, ignore);
    // Either way the normal groundHit holds now is tested.
    if (Vector3::Angle(groundHit.normal(), Vector3::up()) > slideLimit && IsSlowEnoughToSlide()) sliding = true;

    // Speed is chosen only on the ground, so air control keeps the take-off speed. Low headroom
    // forces the crouch speed even without a crouch.
    if (crouching || !CanStandUp()) speed = crouchSpeed;
    else speed = runPressed && runEnabled ? runSpeed : walkSpeed;

    if (!sliding) {
      moveDirection = body->TransformDirection(
                          Vector3(inputX * diagonalFactor, -groundPush, inputY * diagonalFactor)) *
                      speed;
      steerable = true;
    } else {
      slopeNormal = groundHit.normal();
      // Mirroring the normal downwards and making it perpendicular to the normal leaves the
      // downhill direction: normal (0.6, 0.8, 0) gives (0.6, -0.8, 0), then (0.8, -0.6, 0).
      moveDirection = Vector3(slopeNormal.x, -slopeNormal.y, slopeNormal.z);
      Vector3::OrthoNormalize(slopeNormal, moveDirection);
      moveDirection *= slideSpeed;
      steerable = false;
    }

    // The timer counts only grounded steps with jump released. Holding the key therefore gives one
    // jump, and with a delay of 1 a single released step allows the next.
    if (!jumpPressed) {
      ++jumpTimer;
    } else if (jumpEnabled && jumpTimer >= jumpDelaySteps) {
      moveDirection.y = jumpSpeed;
      jumpTimer = 0;
    }
  } else if (airControl && steerable) {
    // Input is written in body space and then turned to world space, so turning in mid-air bends
    // the path. The vertical part survives only while the body turns about its up axis.
    moveDirection.x = inputX * speed * diagonalFactor;
    moveDirection.z = inputY * speed * diagonalFactor;
    moveDirection = body->TransformDirection(moveDirection);
  }
  moveDirection.y -= gravity * engine::Time::deltaTime();
  engine::CollisionFlags flags = controller->Move(moveDirection * engine::Time::deltaTime());
  grounded = engine::HasFlag(flags, engine::CollisionFlags::Below);
}

void FirstPersonMotor::InputStep() {
  if (!inputEnabled) return;
  ReadInput();
}

void FirstPersonMotor::ReadInput() {
  if (!inputState->useTouchControls) {
    inputX = engine::Input::GetAxis(kHorizontalAxis);
    inputY = engine::Input::GetAxis(kVerticalAxis);
    hasMoveInput = inputX != 0.0f || inputY != 0.0f;
    runPressed = engine::Input::GetKey(runKey);
    jumpPressed = engine::Input::GetKey(jumpKey);
    engine::Cursor::set_visible(!hideCursor);
  } else {
    touchRunBoost = inputState->IsRunHeld() && runEnabled && !crouching ? 1 : 0;
    const Vector3 stick = inputState->GetMoveVector();
    inputX = stick.x;
    inputY = static_cast<float>(touchRunBoost) + stick.z;
    runPressed = inputState->IsRunHeld();
    jumpPressed = inputState->IsJumpHeld();
  }

  if (jumpSoundCount == 0 && CanStandUp() && jumpPressed && jumpTimer >= jumpDelaySteps) {
    PlayClip(clipPlayer->jumpClip, audioSource);
    ++jumpSoundCount;
  }
  if (Vector3::Distance(body->position(), contactPoint) > 2.0f) farFromContact = 1;
  crouching = crouched && crouchEnabled;

  if (grounded) {
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * 15.0f);
    const Vector3 center = controller->center();
    if (crouching) {
      // Lowering the centre by half the lost height keeps the feet in place: from 2 to 0.8 the
      // centre goes to -0.6, and the bottom stays at -1. Clamping t stops a long frame from
      // overshooting.
      controller->set_center(
          Vector3::Lerp(center, Vector3(center.x, -(standingHeight - crouchedHeight) * 0.5f, center.z), t));
      controller->set_height(engine::Mathf::Lerp(controller->height(), crouchedHeight, t));
    } else if (CanStandUp()) {
      controller->set_center(Vector3::Lerp(center, Vector3::zero(), t));
      controller->set_height(engine::Mathf::Lerp(controller->height(), standingHeight, t));
    }
  }
}

void FirstPersonMotor::OnControllerContact(const engine::ControllerColliderHit& hit) {
  // MovementStep updates grounded only after Move returns, so a contact during a landing move
  // still sees the airborne value. The distance flag keeps small hops silent.
  if (!grounded && farFromContact == 1) {
    audioSource->set_clip(clipPlayer->landClip);
    if (clipPlayer->landClip) audioSource->Play();
  }
  farFromContact = 0;
  jumpSoundCount = 0;
  contactPoint = hit.point();
  surfaceTag = hit.gameObject()->tag();
}

void FirstPersonMotor::Declare(engine::Declaration<FirstPersonMotor>& d) {
  d.Field("inputEnabled", &FirstPersonMotor::inputEnabled)
      .Field("hideCursor", &FirstPersonMotor::hideCursor)
      .Field("gravity", &FirstPersonMotor::gravity)
      .Field("walkSpeed", &FirstPersonMotor::walkSpeed)
      .Field("runSpeed", &FirstPersonMotor::runSpeed)
      .Field("jumpSpeed", &FirstPersonMotor::jumpSpeed)
      .Field("crouchSpeed", &FirstPersonMotor::crouchSpeed)
      .Field("crouchHeight", &FirstPersonMotor::crouchHeight)
      .Field("runKey", &FirstPersonMotor::runKey)
      .Field("jumpKey", &FirstPersonMotor::jumpKey)
      .Field("airControl", &FirstPersonMotor::airControl)
      .Field("crouchEnabled", &FirstPersonMotor::crouchEnabled)
      .Field("jumpEnabled", &FirstPersonMotor::jumpEnabled)
      .Field("runEnabled", &FirstPersonMotor::runEnabled)
      .Field("jumpDelaySteps", &FirstPersonMotor::jumpDelaySteps)
      .Field("groundPush", &FirstPersonMotor::groundPush)
      .Field("slideSpeed", &FirstPersonMotor::slideSpeed)
      .ReadOnly("grounded", &FirstPersonMotor::grounded);
}
ENGINE_REGISTER(FirstPersonMotor)

}  // namespace game

/*
 * Turns look input into body yaw and pivot pitch, and turns measured movement into a vertical
 * spring, a stride wave, camera offsets and footsteps. Setup has to run before LookStep and
 * BobStep, which use the components, rest position and previous position it stores. BobStep passes
 * its results between the helpers through fields, so the order of the calls decides whether a
 * helper sees this frame's values or the last frame's. HoldsCamera and WritesCameraLast choose
 * when the camera is written.
 */
#include "game/player/first_person_camera_motion.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "game/player/first_person_motor.h"
#include "game/player/footstep_clip_player.h"
#include "game/player/player_input_state.h"

namespace game {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

void MotionTuning::Declare(engine::Declaration<MotionTuning>& d) {
  d.Field("camera", &MotionTuning::camera)
      .Field("strideInterval", &MotionTuning::strideInterval)
      .Field("bobHeight", &MotionTuning::bobHeight)
      .Field("bobRoll", &MotionTuning::bobRoll)
      .Field("bobSideways", &MotionTuning::bobSideways)
      .Field("heightSpeedFactor", &MotionTuning::heightSpeedFactor)
      .Field("strideSpeedFactor", &MotionTuning::strideSpeedFactor)
      .Field("springHeight", &MotionTuning::springHeight)
      .Field("springPitch", &MotionTuning::springPitch);
}

void CameraMotionBase::TagCamera() { bobSettings.camera->gameObject()->set_tag(kCameraTag); }

void CameraMotionBase::Setup() {
  // The sign is flipped because LookStep writes -pitch back to the pivot: an x angle of 20 gives
  // -20, and 350 gives -350, which the next line turns into 10.
  pitch = -pitchPivot->localEulerAngles().x;
  // Euler angles come back in [0, 360): a pivot tilted up reads as a small negative pitch.
  if (pitch < -180.0f) pitch += 360.0f;
  motor = GetComponent<FirstPersonMotor>();
  clipPlayer = GetComponent<FootstepClipPlayer>();
  inputState = GetComponent<PlayerInputState>();
  // Every later position is this one plus an offset, so the camera must stand at its rest place
  // when Setup runs.
  restPosition = bobSettings.camera->localPosition();
  audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) audioSource = gameObject()->AddComponent<engine::AudioSource>();
  // Without this the first velocity would be measured from a stale position and kick the spring.
  previousPosition = transform()->position();
}

void CameraMotionBase::ResetPitch() {
  // Changes only the stored angle; the pivot follows at the next LookStep that gets past its input
  // test.
  if (!HoldsCamera()) pitch = 0.0f;
}

void CameraMotionBase::LookStep() {
  // With input off the smoothed look keeps its value and carries on from there when input returns.
  if (!motor->inputEnabled) return;
  const PlayerInputState& input = *inputState;
  if (!input.useTouchControls)
    rawLook = Vector2(engine::Input::GetAxis(kMouseXAxis) * 10.0f, engine::Input::GetAxis(kMouseYAxis) * 10.0f);
  else
    rawLook = input.GetLookPadDelta() + input.GetLookAreaDelta();
  // The turn below divides the gain by 10, which cancels the factor of 10 on the mouse axes; the
  // touch deltas carry no such factor.
  gain = input.IsLookPadHeld() ? touchLookSensitivity : lookSensitivity;
  // With a lookSmoothing of 10, a frame of 0.02 s closes a fifth of the gap, and one of 0.1 s or
  // longer closes it fully without overshooting.
  const float t = Mathf::Clamp01(engine::Time::deltaTime() * lookSmoothing);
  smoothedLook.x += (rawLook.x - smoothedLook.x) * t;
  smoothedLook.y += (rawLook.y - smoothedLook.y) * t;
  // Yaw turns the whole object but pitch only the pivot, so looking up does not tilt the body.
  transform()->Rotate(Vector3::up(), gain / 10.0f * smoothedLook.x);
  pitch = Mathf::Clamp(pitch + gain / 10.0f * smoothedLook.y, minPitch, maxPitch);
  engine::Transform& pivot = *pitchPivot;
  pivot.set_localEulerAngles(Vector3(-pitch, pivot.localEulerAngles().y, 0.0f));
}

// A frame of zero delta time (time scale 0) moves nothing and would divide by zero: the
// velocity, spring and stride keep their values.
void CameraMotionBase::UpdateVelocityAndSpring(float dt) {
  if (dt <= 0.0f) return;
  const Vector3 position = transform()->position();
  // Measured from the distance really covered, so a body held still by a wall has no speed and
  // does not bob.
  velocity = (position - previousPosition) / dt;
  velocityChange = velocity - previousVelocity;
  previousPosition = position;
  previousVelocity = velocity;
  // A change in vertical speed kicks the spring the other way: landing at -5 and stopping is a
  // change of +5, which pushes the spring down by 5 before damping.
  springVelocity = (springVelocity - velocityChange.y - springElasticity * springPosition) * springDamping;
  springPosition = Mathf::Clamp(springPosition + dt * springVelocity, -kSpringLimit, kSpringLimit);
}

void CameraMotionBase::SettleSpring() {
  // Both must be small, since a swinging spring passes through position zero at full speed.
  if (std::fabs(springVelocity) < springVelocityRest && std::fabs(springPosition) < springPositionRest) {
    springVelocity = 0.0f;
    springPosition = 0.0f;
  }
}

void CameraMotionBase::AdvanceStride(float dt) {
  if (dt <= 0.0f) return;
  // Counted in wave periods, so one whole unit is one full sine. With dt 0.02, interval 1, speed 4
  // and strideFactor 2 it grows by 0.04. The interval must not be zero.
  strideCycle += (dt / bobSettings.strideInterval) * (horizontalSpeed / strideFactor);
  strideSine = std::sin(kTwoPi * strideCycle);
  // A sine a quarter period ahead is the cosine.
  strideCosine = std::sin(kTwoPi * strideCycle + kTwoPi * 0.25f);
}

void CameraMotionBase::UpdateBlend(float dt) {
  const float towards = Vector2(velocity.x, velocity.z).magnitude() < 0.1f ? 0.0f : 1.0f;
  // Closes a share dt of the gap, so the bob fades in and out over a second or so instead of
  // snapping.
  bobBlend += (towards - bobBlend) * Mathf::Clamp01(dt);
}

void CameraMotionBase::ComputeOutputs(float heightFactor) {
  const MotionTuning& b = bobSettings;
  sideOffset = -b.bobSideways * strideCosine;
  heightOffset = heightWave * b.bobHeight * bobBlend * heightFactor + b.springHeight * springPosition;
  bobPitch = -springPosition * b.springPitch;
  bobRollAngle = b.bobRoll * strideCosine * bobBlend;
}

void CameraMotionBase::WriteCamera(bool withPosition) {
  engine::Transform& camera = *bobSettings.camera;
  if (withPosition) camera.set_localPosition(restPosition + Vector3(sideOffset, heightOffset, 0.0f));
  // Replaces the whole local rotation, so another local turn given to the camera is lost here.
  camera.set_localRotation(engine::Quaternion::Euler(bobPitch, 0.0f, bobRollAngle));
}

void CameraMotionBase::BobStep() {
  const float dt = engine::Time::deltaTime();
  const auto heightWaveOf = [](float s) {
    // Works out to -0.5 * s, squared: the wave runs from 0 to 0.25 and peaks at both s = 1 and s =
    // -1, giving two rises per stride period.
    const float w = 1.0f - (0.5f * s + 1.0f);
    return w * w;
  };
  // The two orders are not interchangeable. This one writes the camera first, so it shows the
  // previous frame's offsets, and it takes the height wave and blend from values not yet advanced.
  // The other brings everything up to date and then writes.
  if (!WritesCameraLast()) {
    if (!HoldsCamera()) WriteCamera(true);
    UpdateBlend(dt);
    UpdateVelocityAndSpring(dt);
    horizontalSpeed = Vector3(velocity.x, 0.0f, velocity.z).magnitude();
    strideFactor = horizontalSpeed * bobSettings.strideSpeedFactor + 1.0f;
    heightWave = heightWaveOf(strideSine);
    ComputeOutputs(horizontalSpeed * bobSettings.heightSpeedFactor + 1.0f);
    AdvanceStride(dt);
    SettleSpring();
  } else {
    UpdateVelocityAndSpring(dt);
    SettleSpring();
    horizontalSpeed = Vector3(velocity.x, 0.0f, velocity.z).magnitude();
    strideFactor = horizontalSpeed * bobSettings.strideSpeedFactor + 1.0f;
    AdvanceStride(dt);
    heightWave = heightWaveOf(strideSine);
    UpdateBlend(dt);
    ComputeOutputs(horizontalSpeed * bobSettings.heightSpeedFactor + 1.0f);
    WriteCamera(true);
  }

  if (!motor->grounded) {
    // Marks the body as airborne, so the next sounded step can be told from a landing.
    wasGrounded = false;
    return;
  }
  // Writes the angles alone; in the first order this brings in the ones just computed, while the
  // position waits for the next frame.
  if (!HoldsCamera()) WriteCamera(false);
  StepFootsteps();
}

void CameraMotionBase::StepFootsteps() {
  if (strideCycle > nextStepMark) {
    // Spaces the sounds by stride and not by time: a step at 2.1 allows the next past 2.7. The
    // cycle does not advance without horizontal speed, so standing still brings no further steps.
    nextStepMark = strideCycle + 0.6f;
    if (wasGrounded)
      clipPlayer->PlayFootstep(audioSource);
    else
      clipPlayer->PlayFirstClip(audioSource);  // the landing sound
  }
  wasGrounded = true;
}

void CameraMotionBase::Declare(engine::Declaration<CameraMotionBase>& d) {
  using C = CameraMotionBase;
  d.Field("pitchPivot", &C::pitchPivot)
      .Field("lookSensitivity", &C::lookSensitivity)
      .Field("touchLookSensitivity", &C::touchLookSensitivity)
      .Field("minPitch", &C::minPitch)
      .Field("maxPitch", &C::maxPitch)
      .Field("lookSmoothing", &C::lookSmoothing)
      .Field("bobSettings", &C::bobSettings)
      .Field("springElasticity", &C::springElasticity)
      .Field("springDamping", &C::springDamping)
      .Field("springVelocityRest", &C::springVelocityRest)
      .Field("springPositionRest", &C::springPositionRest)
      .ReadOnly("pitch", &C::pitch)
      .ReadOnly("springPosition", &C::springPosition)
      .Method("ResetPitch", &C::ResetPitch);
}
ENGINE_REGISTER(CameraMotionBase)

void FirstPersonCameraMotion::Declare(engine::Declaration<FirstPersonCameraMotion>& d) {
  d.Field("holdCamera", &FirstPersonCameraMotion::holdCamera);
}
ENGINE_REGISTER(FirstPersonCameraMotion)
ENGINE_REGISTER(HeadBobCamera)

}  // namespace game

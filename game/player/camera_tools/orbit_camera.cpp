/*
 * Orbits in two layers: input changes the wanted yaw, pitch and distance, and the real rotation
 * and distance close part of the gap to them in each Update. The position comes last, worked out
 * from the target, the smoothed rotation and the smoothed distance. Initialise sets both layers to
 * the same starting state and makes a target if there is none, so it has to run before Update.
 */
#include "game/player/camera_tools/orbit_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"

namespace game {

using engine::Input;
using engine::Ref;
using engine::KeyCode;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// Runs from both Start and OnEnable, so enabling the camera again also puts the zoom back to
// `distance`. A target made by an earlier run is found and kept.
void OrbitCamera::Initialise() {
  engine::Transform& own = *transform();
  if (!target) {
    Ref<engine::GameObject> go = engine::GameObject::Create(kTargetName);
    go->transform()->set_position(own.position() + own.forward() * distance);
    target = go->transform();
  }
  currentDistance = desiredDistance = distance;
  position = own.position();
  rotation = currentRotation = desiredRotation = own.rotation();
  yaw = Vector3::Angle(Vector3::right(), own.right());
  pitch = Vector3::Angle(Vector3::up(), own.up());
  position = target->position() - (rotation * Vector3::forward() * currentDistance + aimOffset);
}

void OrbitCamera::Update() {
  engine::Transform& own = *transform();
  // The first branch wins over the left button; its frames neither turn the camera nor touch the
  // idle counter.
  if (Input::GetMouseButton(2) && Input::GetKey(KeyCode::LeftAlt) && Input::GetKey(KeyCode::LeftControl)) {
    // Scaled by the distance itself, so zooming is finer close up: at distance 5 with
    // zoomStepFactor 40, an axis value of 0.1 takes off 0.05. The wheel below lacks the 0.125 and
    // takes off 0.4.
    desiredDistance -= Input::GetAxis(kMouseYAxis) * kStep * zoomStepFactor * 0.125f * std::fabs(desiredDistance);
  } else if (Input::GetMouseButton(0)) {
    yaw += Input::GetAxis(kMouseXAxis) * horizontalSpeed * kStep;
    pitch = WrapAndClamp(pitch - Input::GetAxis(kMouseYAxis) * verticalSpeed * kStep, minPitch, maxPitch);
    desiredRotation = Quaternion::Euler(pitch, yaw, 0.0f);
    currentRotation = own.rotation();
    // With followSmoothing 5 this covers a tenth of the gap per frame; the idle branch covers a
    // fifth.
    rotation = Quaternion::Lerp(currentRotation, desiredRotation, kStep * followSmoothing);
    own.set_rotation(rotation);
    idleCounter = 0.0f;
    autoRotateRamp = 0.0f;
  } else {
    idleCounter += kStep;
    // An idleDelay of zero or less turns the idle turn off.
    if (idleCounter > idleDelay && idleDelay > 0.0f) {
      // The ramp feeds on itself, so it starts very slowly: 0.0001 after the first frame, and 1
      // only after roughly 790. The turn then runs at 20 degrees per second with the default
      // speeds.
      autoRotateRamp = Mathf::Clamp((autoRotateRamp + kStep) * 0.005f + autoRotateRamp, 0.0f, 1.0f);
      yaw += engine::Time::deltaTime() * horizontalSpeed * autoRotateRamp * autoRotateSpeed;
    }
    pitch = WrapAndClamp(pitch, minPitch, maxPitch);
    desiredRotation = Quaternion::Euler(pitch, yaw, 0.0f);
    rotation = Quaternion::Lerp(own.rotation(), desiredRotation, kStep * followSmoothing * 2.0f);
    own.set_rotation(rotation);
  }
  desiredDistance -= Input::GetAxis(kWheelAxis) * kStep * zoomStepFactor * std::fabs(desiredDistance);
  desiredDistance = Mathf::Clamp(desiredDistance, minDistance, maxDistance);
  // The clamped share keeps a large followSmoothing from overshooting the wanted distance.
  currentDistance += (desiredDistance - currentDistance) * Mathf::Clamp(kStep * followSmoothing, 0.0f, 1.0f);
  position = target->position() - (rotation * Vector3::forward() * currentDistance + aimOffset);
  own.set_position(position);
}

float OrbitCamera::WrapAndClamp(float angle, float min, float max) {
  // Takes off one turn at most: with limits of -80 and 80, 370 becomes 10, but 800 becomes 440 and
  // ends at 80.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Mathf::Clamp(angle, min, max);
}

void OrbitCamera::Declare(engine::Declaration<OrbitCamera>& d) {
  d.Field("target", &OrbitCamera::target)
      .Field("aimOffset", &OrbitCamera::aimOffset)
      .Field("distance", &OrbitCamera::distance)
      .Field("maxDistance", &OrbitCamera::maxDistance)
      .Field("minDistance", &OrbitCamera::minDistance)
      .Field("horizontalSpeed", &OrbitCamera::horizontalSpeed)
      .Field("verticalSpeed", &OrbitCamera::verticalSpeed)
      .Field("minPitch", &OrbitCamera::minPitch)
      .Field("maxPitch", &OrbitCamera::maxPitch)
      .Field("zoomStepFactor", &OrbitCamera::zoomStepFactor)
      .Field("followSmoothing", &OrbitCamera::followSmoothing)
      .Field("idleDelay", &OrbitCamera::idleDelay)
      .Field("autoRotateSpeed", &OrbitCamera::autoRotateSpeed)
      .ReadOnly("yaw", &OrbitCamera::yaw)
      .ReadOnly("pitch", &OrbitCamera::pitch)
      .ReadOnly("currentDistance", &OrbitCamera::currentDistance)
      .ReadOnly("desiredDistance", &OrbitCamera::desiredDistance)
      .ReadOnly("idleCounter", &OrbitCamera::idleCounter)
      .ReadOnly("autoRotateRamp", &OrbitCamera::autoRotateRamp);
}
ENGINE_REGISTER(OrbitCamera)

}  // namespace game

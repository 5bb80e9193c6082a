/*
 * Accumulates mouse movement into two target rotations and writes them to the body and camera,
 * directly or eased. Attach must run first, because ApplyLook builds on the stored targets and not
 * on the transforms. Each ApplyLook ends by refreshing the cursor state.
 */
#include "game/player/look_rotator.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "game/player/input_relay.h"

namespace game {

using engine::Quaternion;

void LookRotator::Attach(const engine::Ref<engine::Transform>& body, const engine::Ref<engine::Transform>& camera) {
  bodyTargetRotation = body->localRotation();
  cameraTargetRotation = camera->localRotation();
}

void LookRotator::ApplyLook(const engine::Ref<engine::Transform>& body,
                            const engine::Ref<engine::Transform>& camera) {
  const float yaw = InputRelay::GetAxis(InputRelay::kMouseX, false) * yawFactor;
  const float pitch = InputRelay::GetAxis(InputRelay::kMouseY, false) * pitchFactor;
  // Multiplying on the right turns about the target's own axes.
  bodyTargetRotation = bodyTargetRotation * Quaternion::Euler(0.0f, yaw, 0.0f);
  cameraTargetRotation = cameraTargetRotation * Quaternion::Euler(-pitch, 0.0f, 0.0f);
  // Limiting the target and not the eased result keeps movement past the limit from piling up.
  if (pitchLimited) cameraTargetRotation = ClampPitch(cameraTargetRotation);
  if (eased) {
    // A rate of 5 and a frame of 0.02 s cover a tenth of the remaining turn.
    const float t = easingRate * engine::Time::deltaTime();
    body->set_localRotation(Quaternion::Slerp(body->localRotation(), bodyTargetRotation, t));
    camera->set_localRotation(Quaternion::Slerp(camera->localRotation(), cameraTargetRotation, t));
  } else {
    body->set_localRotation(bodyTargetRotation);
    camera->set_localRotation(cameraTargetRotation);
  }
  RefreshCursorLock();
}

// For a pure turn about x, x / w is the tangent of half the angle. The two constants convert
// between half-angle radians and full degrees: 120 degrees limited to 90 becomes tan(45 degrees),
// so x is 1 with w 1.
Quaternion LookRotator::ClampPitch(Quaternion q) const {
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1.0f;
  float angle = 114.59156f * std::atan(q.x);
  angle = engine::Mathf::Clamp(angle, lowestPitch, highestPitch);
  q.x = std::tan(angle * 0.008726646f);
  return q;
}

// Frees the cursor at once, since RefreshCursorLock stops polling when capture is off.
void LookRotator::SetLockEnabled(bool value) {
  captureCursor = value;
  if (!value) {
    engine::Cursor::set_lockState(engine::CursorLockMode::None);
    engine::Cursor::set_visible(true);
  }
}

void LookRotator::RefreshCursorLock() {
  if (captureCursor) PollCursorLock();
}

void LookRotator::PollCursorLock() {
  // Escape wins if both are released in the same frame; with neither, the last state is applied
  // again.
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape))
    cursorCaptured = false;
  else if (engine::Input::GetMouseButtonUp(0))
    cursorCaptured = true;
  engine::Cursor::set_lockState(cursorCaptured ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
  engine::Cursor::set_visible(!cursorCaptured);
}

void LookRotator::Declare(engine::Declaration<LookRotator>& d) {
  d.Field("yawFactor", &LookRotator::yawFactor)
      .Field("pitchFactor", &LookRotator::pitchFactor)
      .Field("pitchLimited", &LookRotator::pitchLimited)
      .Field("lowestPitch", &LookRotator::lowestPitch)
      .Field("highestPitch", &LookRotator::highestPitch)
      .Field("eased", &LookRotator::eased)
      .Field("easingRate", &LookRotator::easingRate)
      .Field("captureCursor", &LookRotator::captureCursor);
}

}  // namespace game

/*
 * Turns mouse movement into a body yaw and a limited camera pitch, both applied by the free
 * function ApplyLook. The components store the pitch themselves, while the yaw lives only in the
 * body's rotation. CursorLockMouseLook passes its gates first and then smooths the movement before
 * using it.
 */
#include "game/player/mouse_look.h"

#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "game/flow/quality_settings_applier.h"
#include "game/player/first_person_camera_motion.h"
#include "game/threats/player_capture_handler.h"

namespace game {

using engine::Input;
using engine::Mathf;

// The pitch is absolute and replaces the camera's local rotation; the yaw is an increment added to
// the body's.
void ApplyLook(engine::Transform& body, engine::Transform& camera, float yaw, float pitch) {
  engine::Cursor::set_lockState(engine::CursorLockMode::Locked);
  engine::Cursor::set_visible(false);
  camera.set_localRotation(engine::Quaternion::Euler(pitch, 0.0f, 0.0f));
  body.Rotate(engine::Vector3::up(), yaw);
}

void MouseLook::LookStep() {
  const float yaw = Input::GetAxis(CameraMotionBase::kMouseXAxis) * horizontalSensitivity;
  pitch = Mathf::Clamp(pitch - Input::GetAxis(CameraMotionBase::kMouseYAxis) * verticalSensitivity, -90.0f, 90.0f);
  ApplyLook(*bodyTransform, *cameraTransform, yaw, pitch);
}

void MouseLook::Declare(engine::Declaration<MouseLook>& d) {
  d.Field("verticalSensitivity", &MouseLook::verticalSensitivity)
      .Field("horizontalSensitivity", &MouseLook::horizontalSensitivity)
      .Field("bodyTransform", &MouseLook::bodyTransform)
      .Field("cameraTransform", &MouseLook::cameraTransform);
}
ENGINE_REGISTER(MouseLook)

void CursorLockMouseLook::GatedUpdate() {
  // The settings singleton must exist by now, and the capture handler must sit on this same
  // object.
  if (!QualitySettingsApplier::instance->simpleControls) return;
  if (GetComponent<PlayerCaptureHandler>()->frozen) return;
  LookStep();
}

void CursorLockMouseLook::LookStep() {
  if (lookBlocker->paused) return;
  // A sensitivity of 2 scales the movement by 4. The y part is negated here, so the pitch below
  // adds it.
  const engine::Vector2 raw(Input::GetAxis(CameraMotionBase::kMouseXAxis) * horizontalSensitivity * horizontalSensitivity,
                            -Input::GetAxis(CameraMotionBase::kMouseYAxis) * verticalSensitivity * verticalSensitivity);
  // Capped at 1 so a long frame cannot overshoot: 0.25 s times 10 gives 1, not 2.5.
  const float t = Mathf::Clamp01(engine::Time::deltaTime() * smoothing);
  // With t at 0.2 and a steady raw value of 10, smoothed goes 0, 2, 3.6.
  smoothed.x += (raw.x - smoothed.x) * t;
  smoothed.y += (raw.y - smoothed.y) * t;
  pitch = Mathf::Clamp(pitch + smoothed.y, -90.0f, 90.0f);
  ApplyLook(*bodyTransform, *cameraTransform, smoothed.x, pitch);
}

void CursorLockMouseLook::Declare(engine::Declaration<CursorLockMouseLook>& d) {
  d.Field("lookBlocker", &CursorLockMouseLook::lookBlocker)
      .Field("verticalSensitivity", &CursorLockMouseLook::verticalSensitivity)
      .Field("horizontalSensitivity", &CursorLockMouseLook::horizontalSensitivity)
      .Field("bodyTransform", &CursorLockMouseLook::bodyTransform)
      .Field("cameraTransform", &CursorLockMouseLook::cameraTransform)
      .Field("smoothing", &CursorLockMouseLook::smoothing);
}
ENGINE_REGISTER(CursorLockMouseLook)

}  // namespace game

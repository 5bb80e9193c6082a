/*
 * Update either aims at the target each frame or, in follow mode 1, spends one activation on
 * starting timed coroutines that finish the turn by themselves. The aim is measured once at that
 * moment, so a target that moves afterwards is not followed. A full turn also zooms the camera in,
 * and that zoom starts a second one on its way out.
 */
#include "game/threats/camera_look_at_target.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "game/player/first_person_camera_motion.h"

namespace game {

using engine::Time;

void CameraLookAtTarget::Start() {
  cameraMotion = engine::FindObjectOfType<FirstPersonCameraMotion>();
  camera = engine::FindObjectOfType<engine::Camera>();
}

void CameraLookAtTarget::Update() {
  if (!target) return;
  if (followMode == 0) {
    transform()->LookAt(target->position());
    return;
  }
  if (followMode != 1 || !active) return;
  // Worked out before the switch because turn modes 0 to 2 take one angle of it and mode 3 takes
  // the whole rotation.
  const engine::Quaternion r = engine::Quaternion::LookRotation(target->position() - transform()->position());
  const engine::Vector3 e = r.eulerAngles();
  switch (turnMode) {
    case 0: StartCoroutine(EulerTurn(e.x, kTurnTime)); break;
    case 1: StartCoroutine(EulerTurn(e.y, kTurnTime)); break;
    case 2: StartCoroutine(EulerTurn(e.z, kTurnTime)); break;
    case 3:
      StartCoroutine(RotationTurn(r, kTurnTime));
      StartCoroutine(Zoom(kZoomFieldOfView, kZoomTime, true));
      break;
    default: break;
  }
  // Nothing in this class enables the motion again.
  if (cameraMotion) cameraMotion->set_enabled(false);
  // Cleared so that the next frame does not start the routines again; an unknown turnMode uses up
  // the activation too.
  active = false;
}

// The routines run on physics steps and time themselves by the fixed-step clock.
engine::IEnumerator CameraLookAtTarget::EulerTurn(float angle, float duration) {
  const float start = Time::fixedTime();
  const float end = start + duration;
  while (Time::fixedTime() < end) {
    const float t = (Time::fixedTime() - start) / duration;
    const engine::Vector3 from = transform()->eulerAngles();
    engine::Vector3 to = from;
    // turnMode is read again on each step, so it must stay within 0 to 2 while this turn runs.
    to[turnMode] = angle;
    transform()->set_eulerAngles(engine::Vector3::Slerp(from, to, t));
    co_yield engine::WaitForFixedUpdate();
  }
}

engine::IEnumerator CameraLookAtTarget::RotationTurn(engine::Quaternion rotation, float duration) {
  const float start = Time::fixedTime();
  const float end = start + duration;
  while (Time::fixedTime() < end) {
    const float t = (Time::fixedTime() - start) / duration;
    // Blending from the current rotation with a growing t runs ahead of a linear turn: with steps
    // of 0.02 s, t goes 0, 0.08, 0.16, 0.24, and about 41 percent is done by then.
    transform()->set_rotation(engine::Quaternion::Slerp(transform()->rotation(), rotation, t));
    co_yield engine::WaitForFixedUpdate();
  }
}

engine::IEnumerator CameraLookAtTarget::Zoom(float fov, float duration, bool back) {
  if (!camera) co_return;  // a level without a camera only turns
  const float from = camera->fieldOfView();
  const float start = Time::fixedTime();
  const float end = start + duration;
  while (Time::fixedTime() < end) {
    // Linear from a fixed start: from 60 to 25 over 0.5 s, the view is 42.5 after 0.25 s.
    camera->set_fieldOfView(from + (fov - from) * engine::Mathf::Clamp01((Time::fixedTime() - start) / duration));
    co_yield engine::WaitForFixedUpdate();
  }
  // The loop can end short of the goal, so the exact value is set here.
  camera->set_fieldOfView(fov);
  // Passing false ends the chain after one return, which goes to kZoomBackFieldOfView and not to
  // the view the zoom began with.
  if (back) StartCoroutine(Zoom(kZoomBackFieldOfView, kZoomBackTime, false));
}

void CameraLookAtTarget::Declare(engine::Declaration<CameraLookAtTarget>& d) {
  d.Field("followMode", &CameraLookAtTarget::followMode)
      .Field("turnMode", &CameraLookAtTarget::turnMode)
      .Field("target", &CameraLookAtTarget::target)
      .Field("active", &CameraLookAtTarget::active)
      .Field("speed", &CameraLookAtTarget::speed)
      .Field("offset", &CameraLookAtTarget::offset);
}

ENGINE_REGISTER(CameraLookAtTarget)

}  // namespace game

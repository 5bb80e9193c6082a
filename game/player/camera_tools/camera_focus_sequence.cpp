/*
 * Aims the object at a target in one of two ways. Mode 0 looks at it afresh every frame, while
 * mode 1 waits for trigger and then starts coroutines that turn the object over a fixed time, with
 * axisOption choosing a single Euler axis or the full rotation plus a field of view zoom. The view
 * controller found in Start is disabled when the turn begins.
 */
#include "game/player/camera_tools/camera_focus_sequence.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "game/player/first_person_camera_motion.h"

namespace game {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;

void CameraFocusSequence::Start() {
  viewController = engine::FindObjectOfType<FirstPersonCameraMotion>();
  camera = engine::FindObjectOfType<engine::Camera>();
}

void CameraFocusSequence::Update() {
  if (mode == 0) {
    transform()->LookAt(target);
    return;
  }
  // Mode 0 returns before this check, so a trigger set during it stays pending until mode becomes
  // 1.
  if (mode != 1 || !trigger) return;
  const Quaternion r = Quaternion::LookRotation(target->position() - transform()->position(), Vector3::up());
  if (axisOption >= 0 && axisOption <= 2) {
    StartCoroutine(TurnOneAxis(r.eulerAngles()[axisOption], kTurnTime));
  } else if (axisOption == 3) {
    StartCoroutine(TurnToRotation(r, kTurnTime));
    StartCoroutine(ZoomFieldOfView(kPunchFieldOfView, kPunchTime, true));
  }
  // Cleared so the coroutines start once per trigger rather than on every frame. An axisOption
  // outside 0 to 3 uses up the trigger too, without any turn.
  trigger = false;
  // A scene without a view controller still gets its one turn, not a failure per frame.
  if (viewController) viewController->set_enabled(false);
}

engine::IEnumerator CameraFocusSequence::ZoomFieldOfView(float fieldOfView, float duration, bool chained) {
  const float start = Time::time();
  const float end = start + duration;
  const float from = camera->fieldOfView();
  while (Time::time() < end) {
    // Interpolates from the starting value, so the change is linear: going from 60 to 30 over 1 s
    // gives 52.5 after 0.25 s.
    camera->set_fieldOfView(engine::Mathf::Lerp(from, fieldOfView, engine::Mathf::Clamp01((Time::time() - start) / duration)));
    co_yield engine::WaitForFixedUpdate{};
  }
  // The loop can end short of the goal, so the exact value is set here.
  camera->set_fieldOfView(fieldOfView);
  // The follow-up zoom passes false for chained, which ends the sequence after the return to the
  // rest value.
  if (chained) StartCoroutine(ZoomFieldOfView(kRestFieldOfView, kRestTime, false));
}

engine::IEnumerator CameraFocusSequence::TurnOneAxis(float angle, float duration) {
  const float start = Time::time();
  const float end = start + duration;
  while (Time::time() < end) {
    const float t = (Time::time() - start) / duration;
    const Vector3 e = transform()->eulerAngles();
    Vector3 goal = e;
    if (axisOption >= 0 && axisOption <= 2) goal[axisOption] = angle;
    transform()->set_eulerAngles(Vector3::Slerp(e, goal, t));
    co_yield engine::WaitForFixedUpdate{};
  }
}

engine::IEnumerator CameraFocusSequence::TurnToRotation(Quaternion rotation, float duration) {
  const float start = Time::time();
  const float end = start + duration;
  while (Time::time() < end) {
    // Each step starts from the current rotation, so t is a share of the angle still left: at t =
    // 0.5 half of the remainder is covered in one step.
    transform()->set_rotation(Quaternion::Slerp(transform()->rotation(), rotation, (Time::time() - start) / duration));
    co_yield engine::WaitForFixedUpdate{};
  }
}

void CameraFocusSequence::Declare(engine::Declaration<CameraFocusSequence>& d) {
  d.Field("mode", &CameraFocusSequence::mode)
      .Field("axisOption", &CameraFocusSequence::axisOption)
      .Field("target", &CameraFocusSequence::target)
      .Field("trigger", &CameraFocusSequence::trigger)
      .ReadOnly("viewController", &CameraFocusSequence::viewController)
      .ReadOnly("camera", &CameraFocusSequence::camera);
}
ENGINE_REGISTER(CameraFocusSequence)

}  // namespace game

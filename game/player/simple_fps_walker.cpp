/*
 * Walks and looks in first person, both in one update. Setup fetches the controller, then locks
 * and hides the cursor; UpdateWalk builds a velocity from the body's facing, moves, and only
 * afterwards applies the mouse, so a turn steers the next update's walk. canMove gates walking and
 * looking alike, while gravity and the Move call go on without it.
 */
#include "game/player/simple_fps_walker.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"

namespace game {

void SimpleFpsWalker::Setup() {
  controller = GetComponent<engine::CharacterController>();
  engine::Cursor::set_lockState(engine::CursorLockMode::Locked);
  engine::Cursor::set_visible(false);
}

void SimpleFpsWalker::UpdateWalk() {
  using engine::Input;
  engine::Transform& own = *transform();
  const engine::Vector3 forward = own.forward();
  const engine::Vector3 right = own.right();
  const float speed = Input::GetKey(engine::KeyCode::LeftShift) ? runSpeed : walkSpeed;
  const float a = canMove ? speed * Input::GetAxis(FirstPersonMotor::kVerticalAxis) : 0.0f;
  const float b = canMove ? speed * Input::GetAxis(FirstPersonMotor::kHorizontalAxis) : 0.0f;
  moveDirection = forward * a + right * b;
  engine::CharacterController& c = *controller;
  // Delta time enters here and again in Move: with gravity 150 and a 0.02 s update, y drops by 3
  // and the body sinks 0.06 units.
  if (!c.isGrounded()) moveDirection.y -= gravity * engine::Time::deltaTime();
  c.Move(moveDirection * engine::Time::deltaTime());
  if (canMove) {
    // The angle is kept in pitch rather than read back from the camera, so the clamp works on a
    // signed value: at 59, an axis of -1 with lookSpeed 2 gives 61, held at 60.
    pitch = engine::Mathf::Clamp(pitch - Input::GetAxis(CameraMotionBase::kMouseYAxis) * lookSpeed, -lookLimit, lookLimit);
    playerCamera->transform()->set_localRotation(engine::Quaternion::Euler(pitch, 0.0f, 0.0f));
    // Yaw goes on the body, not the camera, because the walk directions come from the body's axes.
    own.set_rotation(own.rotation() *
                     engine::Quaternion::Euler(0.0f, Input::GetAxis(CameraMotionBase::kMouseXAxis) * lookSpeed, 0.0f));
  }
}

void SimpleFpsWalker::Declare(engine::Declaration<SimpleFpsWalker>& d) {
  d.Field("playerCamera", &SimpleFpsWalker::playerCamera)
      .Field("walkSpeed", &SimpleFpsWalker::walkSpeed)
      .Field("runSpeed", &SimpleFpsWalker::runSpeed)
      .Field("lookSpeed", &SimpleFpsWalker::lookSpeed)
      .Field("lookLimit", &SimpleFpsWalker::lookLimit)
      .Field("gravity", &SimpleFpsWalker::gravity)
      .Field("canMove", &SimpleFpsWalker::canMove);
}
ENGINE_REGISTER(SimpleFpsWalker)

}  // namespace game

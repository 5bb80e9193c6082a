/*
 * Steers a transform as a free-flying camera with mouse and keys. Start takes yaw and pitch from
 * the scene's rotation; after that Update rebuilds the rotation from those two numbers each frame
 * and moves along the new axes. Turning needs a locked cursor, moving does not.
 */
#include "game/effects/demos/fly_camera.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

void FlyCamera::Declare(engine::Declaration<FlyCamera>& d) {
  // CursorLocked is bound to the field and not to the setter, so a declared value reaches the
  // cursor when Start applies it.
  d.Field("LookSpeed", &FlyCamera::LookSpeed)
      .Field("MoveSpeed", &FlyCamera::MoveSpeed)
      .Field("SlowFactor", &FlyCamera::SlowFactor)
      .Field("FastFactor", &FlyCamera::FastFactor)
      .Field("ClimbSpeed", &FlyCamera::ClimbSpeed)
      .Field("CursorLocked", &FlyCamera::cursorLocked_)
      .ReadOnly("Yaw", &FlyCamera::Yaw)
      .ReadOnly("Pitch", &FlyCamera::Pitch);
}
ENGINE_REGISTER(FlyCamera)

void FlyCamera::set_CursorLocked(bool v) {
  cursorLocked_ = v;
  engine::Cursor::set_lockState(v ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
  engine::Cursor::set_visible(!v);
}

void FlyCamera::Start() {
  set_CursorLocked(cursorLocked_);
  const Vector3 e = transform()->eulerAngles();
  yaw_ = e.y;
  // 350 becomes -10. Left as it was, Update's clamp would turn that slight tilt into 90.
  pitch_ = e.x > 180.0f ? e.x - 360.0f : e.x;
}

void FlyCamera::Update() {
  const float dt = engine::Time::deltaTime();
  if (cursorLocked_) {
    yaw_ += LookSpeed * Input::GetAxis("Mouse X") * dt;
    pitch_ -= LookSpeed * Input::GetAxis("Mouse Y") * dt;
  }
  pitch_ = std::clamp(pitch_, -90.0f, 90.0f);
  engine::Transform& t = *transform();
  // Pitch is applied first and yaw about the world's up axis after it, which keeps the horizon
  // level.
  t.set_rotation(engine::Quaternion::AngleAxis(yaw_, Vector3::up()) *
                 engine::Quaternion::AngleAxis(pitch_, Vector3::right()));
  float speed = MoveSpeed;
  if (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) speed *= FastFactor;
  else if (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) speed *= SlowFactor;
  t.set_position(t.position() + t.forward() * (Input::GetAxis("Vertical") * speed * dt));
  t.set_position(t.position() + t.right() * (Input::GetAxis("Horizontal") * speed * dt));
  if (Input::GetKey(KeyCode::Q)) t.set_position(t.position() + Vector3::up() * (ClimbSpeed * dt));
  if (Input::GetKey(KeyCode::E)) t.set_position(t.position() - Vector3::up() * (ClimbSpeed * dt));
  if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) || Input::GetMouseButtonDown(2))
    set_CursorLocked(!cursorLocked_);
  // Comes after the click toggle, so Escape wins when both happen in one frame.
  if (Input::GetKeyDown(KeyCode::Escape)) set_CursorLocked(false);
}

}  // namespace game

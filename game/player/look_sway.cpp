/*
 * Eases the local rotation each frame towards a tilt built from the current mouse movement. With
 * the mouse still the target is no rotation, so the object swings back to its parent's
 * orientation.
 */
#include "game/player/look_sway.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "game/player/first_person_camera_motion.h"

namespace game {

void LookSway::Update() {
  using engine::Quaternion;
  using engine::Vector3;
  // With swayAmount 2, a movement of 1.5 gives a 3 degree target.
  const float x = engine::Input::GetAxisRaw(CameraMotionBase::kMouseXAxis) * swayAmount;
  const float y = engine::Input::GetAxisRaw(CameraMotionBase::kMouseYAxis) * swayAmount;
  const Quaternion target = Quaternion::AngleAxis(-y, Vector3::right()) * Quaternion::AngleAxis(x, Vector3::up());
  engine::Transform& t = *transform();
  t.set_localRotation(Quaternion::Slerp(t.localRotation(), target, engine::Time::deltaTime() * swaySmoothing));
}

void LookSway::Declare(engine::Declaration<LookSway>& d) {
  d.Field("swaySmoothing", &LookSway::swaySmoothing).Field("swayAmount", &LookSway::swayAmount);
}
ENGINE_REGISTER(LookSway)

}  // namespace game

/*
 * Turns an object smoothly to face a target it was handed. SetTarget arms it, TurnStep runs on
 * each update, and ClearTarget stops it, leaving the rotation where it was.
 */
#include "game/player/smooth_look_at_target.h"

#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/math/quaternion.h"

namespace game {

void SmoothLookAtTarget::SetTarget(const engine::Ref<engine::Transform>& t) {
  target = t;
  active = true;
}

void SmoothLookAtTarget::ClearTarget() {
  target = nullptr;
  active = false;
}

void SmoothLookAtTarget::TurnStep() {
  if (!active || !target) return;
  engine::Transform& own = *transform();
  engine::Vector3 d = target->position() - own.position();
  d.y = 0.0f;
  // The fraction applies to the angle still left: at 0.02 s and turnRate 5 it is 0.1, so the turn
  // slows as it closes in.
  own.set_rotation(engine::Quaternion::Slerp(own.rotation(), engine::Quaternion::LookRotation(d),
                                             engine::Time::deltaTime() * turnRate));
}

void SmoothLookAtTarget::Declare(engine::Declaration<SmoothLookAtTarget>& d) {
  d.Field("turnRate", &SmoothLookAtTarget::turnRate).Method("ClearTarget", &SmoothLookAtTarget::ClearTarget);
}
ENGINE_REGISTER(SmoothLookAtTarget)

}  // namespace game

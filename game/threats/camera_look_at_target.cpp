#include "game/threats/camera_look_at_target.h"

#include "engine/data/declare.h"

namespace game {

void CameraLookAtTarget::Update() {
  if (followMode == 0 && target) transform()->LookAt(target->position());
}

void CameraLookAtTarget::Declare(engine::Declaration<CameraLookAtTarget>& d) {
  d.Field("followMode", &CameraLookAtTarget::followMode)
      .Field("turnMode", &CameraLookAtTarget::turnMode)
      .Field("target", &CameraLookAtTarget::target)
      .Field("active", &CameraLookAtTarget::active);
}

ENGINE_REGISTER(CameraLookAtTarget)

}  // namespace game

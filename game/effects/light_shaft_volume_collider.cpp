#include "game/effects/light_shaft_volume_collider.h"

#include "engine/data/declare.h"

namespace game {

void LightShaftVolumeCollider::Declare(engine::Declaration<LightShaftVolumeCollider>& d) {
  d.Field("MakeTrigger", &LightShaftVolumeCollider::MakeTrigger)
      .Field("LengthScale", &LightShaftVolumeCollider::LengthScale);
}
ENGINE_REGISTER(LightShaftVolumeCollider)

}  // namespace game

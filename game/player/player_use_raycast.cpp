/*
 * Polls two keys each update, one casting a short ray to use what is ahead and the other toggling
 * a light object, whose own active flag serves as the on/off state.
 */
#include "game/player/player_use_raycast.h"

#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/threats/animator_state_trigger.h"

namespace game {

void PlayerUseRaycast::UpdateKeys() {
  if (engine::Input::GetKeyDown(useKey)) UseStep();
  if (engine::Input::GetKeyDown(lightKey)) {
    engine::GameObject& light = *lightObject;
    // In both branches the sound starts while the light object is active, which matters if the
    // audio source sits on or under it.
    if (!light.activeSelf()) {
      light.SetActive(true);
      toggleSound->Play();
    } else {
      toggleSound->Play();
      light.SetActive(false);
    }
  }
}

void PlayerUseRaycast::UseStep() {
  const engine::Transform& origin = *rayOrigin->transform();
  engine::RaycastHit hit;
  // Just the nearest hit counts, so an object in front of a door blocks its use. The trigger
  // component must be on the collider's own object, as parents are not searched.
  if (!engine::Physics::Raycast(origin.position(), origin.forward(), hit, kUseReach)) return;
  engine::GameObject& target = *hit.collider()->gameObject();
  if (target.GetComponent<AnimatorStateTrigger>()) target.BroadcastMessage(AnimatorStateTrigger::kUseMessage, false);
}

void PlayerUseRaycast::Declare(engine::Declaration<PlayerUseRaycast>& d) {
  d.Field("rayOrigin", &PlayerUseRaycast::rayOrigin)
      .Field("lightObject", &PlayerUseRaycast::lightObject)
      .Field("useKey", &PlayerUseRaycast::useKey)
      .Field("lightKey", &PlayerUseRaycast::lightKey)
      .Field("toggleSound", &PlayerUseRaycast::toggleSound);
}
ENGINE_REGISTER(PlayerUseRaycast)

}  // namespace game

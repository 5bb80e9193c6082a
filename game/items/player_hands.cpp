/*
 * Tracks what the player holds in three slots and publishes the component through a static
 * instance, which Awake sets and a registered static reset clears.
 */
#include "game/items/player_hands.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { PlayerHands::instance = nullptr; }), true);
}

void PlayerHands::Awake() { instance = engine::Ref<PlayerHands>(this); }

engine::Ref<InteractableItem> PlayerHands::GetHeld() const {
  // The order decides when several slots are filled: with heldPickup and carried both set,
  // heldPickup is returned.
  if (heldPickup) return heldPickup;
  if (tool) return tool;
  if (carried) return carried;
  return nullptr;
}

void PlayerHands::Declare(engine::Declaration<PlayerHands>& d) {
  d.Field("heldPickup", &PlayerHands::heldPickup).Field("tool", &PlayerHands::tool).Field("carried", &PlayerHands::carried);
}

ENGINE_REGISTER(PlayerHands)

}  // namespace game

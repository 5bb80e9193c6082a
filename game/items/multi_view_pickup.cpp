/*
 * Takes the object through PickUp first, then shows a held view only when exactly one of the three
 * flags is set.
 */
#include "game/items/multi_view_pickup.h"

#include "engine/data/declare.h"
#include "game/items/held_item_views.h"
#include "game/items/pickup_view.h"

namespace game {

void MultiViewPickup::Interact() {
  PickUp();
  const auto& slots = HeldItemViews::slots;
  if (firstFlag && !secondFlag && !thirdFlag) HeldItemViews::ShowHeld(slots.at(2), TakeStates::C);
  // From here firstFlag is false, so two flags remain to test; both set, or neither, shows
  // nothing.
  if (firstFlag) return;
  if (secondFlag && !thirdFlag) HeldItemViews::ShowHeld(slots.at(3), TakeStates::D);
  if (!secondFlag && thirdFlag) HeldItemViews::ShowHeld(slots.at(4), TakeStates::I);
}

void MultiViewPickup::Declare(engine::Declaration<MultiViewPickup>& d) {
  d.Field("firstFlag", &MultiViewPickup::firstFlag)
      .Field("secondFlag", &MultiViewPickup::secondFlag)
      .Field("thirdFlag", &MultiViewPickup::thirdFlag);
}

ENGINE_REGISTER(MultiViewPickup)

}  // namespace game

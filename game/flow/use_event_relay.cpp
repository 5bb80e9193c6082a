/*
 * Interacting runs the base item's own handling first, then starts the exit sequence through the
 * declared exitSequence reference.
 */
#include "game/flow/use_event_relay.h"

#include "engine/data/declare.h"
#include "game/items/exit_use_sequence.h"

namespace game {

void UseEventRelay::Interact() {
  InteractableItem::Interact();
  exitSequence->Run();
}

void UseEventRelay::Declare(engine::Declaration<UseEventRelay>& d) { d.Field("exitSequence", &UseEventRelay::exitSequence); }

ENGINE_REGISTER(UseEventRelay)

}  // namespace game

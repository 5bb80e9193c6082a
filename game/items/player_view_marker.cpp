/*
 * Registers a component type that declares no fields or methods.
 */
#include "game/items/player_view_marker.h"

#include "engine/data/declare.h"

namespace game {

void PlayerViewMarker::Declare(engine::Declaration<PlayerViewMarker>&) {}

ENGINE_REGISTER(PlayerViewMarker)

}  // namespace game

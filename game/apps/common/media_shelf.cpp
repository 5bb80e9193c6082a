/*
 * Registers the shelf type and declares its single list of records.
 */
#include "game/apps/common/media_shelf.h"

namespace game {

void MediaShelf::Declare(engine::Declaration<MediaShelf>& d) { d.Field("records", &MediaShelf::records); }

ENGINE_REGISTER(MediaShelf)

}  // namespace game

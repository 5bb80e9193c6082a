/*
 * Registers the library type; the name declared is SongLibrary's own member, not the base's.
 */
#include "game/apps/common/song_library.h"

namespace game {

void SongLibrary::Declare(engine::Declaration<SongLibrary>& d) {
  d.Field("cover", &SongLibrary::cover).Field("name", &SongLibrary::name).Field("songs", &SongLibrary::songs);
}

ENGINE_REGISTER(SongLibrary)

}  // namespace game

/*
 * Names the song's fields for the codec; the transient flag is declared like the others, so it too
 * is part of the record's data.
 */
#include "game/apps/common/song_record.h"

namespace game {

void SongRecord::Declare(engine::Declaration<SongRecord>& d) {
  d.Field("title", &SongRecord::title)
      .Field("artist", &SongRecord::artist)
      .Field("detail", &SongRecord::detail)
      .Field("clip", &SongRecord::clip)
      .Field("cover", &SongRecord::cover)
      .Field("transient", &SongRecord::transient)
      .Field("imported", &SongRecord::imported)
      .Field("removed", &SongRecord::removed);
}

}  // namespace game

/*
 * Names the record's fields for the codec, so the four flags are handled as data along with title
 * and body.
 */
#include "game/apps/common/media_record.h"

namespace game {

void MediaRecord::Declare(engine::Declaration<MediaRecord>& d) {
  d.Field("title", &MediaRecord::title)
      .Field("body", &MediaRecord::body)
      .Field("deleted", &MediaRecord::deleted)
      .Field("saved", &MediaRecord::saved)
      .Field("imported", &MediaRecord::imported)
      .Field("removed", &MediaRecord::removed);
}

}  // namespace game

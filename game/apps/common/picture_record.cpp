/*
 * Names the picture's fields for the codec, with the sprite reference and both flags beside the
 * two texts.
 */
#include "game/apps/common/picture_record.h"

namespace game {

void PictureRecord::Declare(engine::Declaration<PictureRecord>& d) {
  d.Field("title", &PictureRecord::title)
      .Field("caption", &PictureRecord::caption)
      .Field("sprite", &PictureRecord::sprite)
      .Field("imported", &PictureRecord::imported)
      .Field("removed", &PictureRecord::removed);
}

}  // namespace game

#pragma once
// The built-in documents of the media list, as a data asset.
#include "engine/data/scriptable_object.h"
#include "game/apps/common/media_record.h"

namespace game {

class MediaShelf : public engine::ScriptableObject {
  ENGINE_OBJECT(MediaShelf, engine::ScriptableObject)

 public:
  MediaRecordList records;

  static void Declare(engine::Declaration<MediaShelf>& d);
};

}  // namespace game

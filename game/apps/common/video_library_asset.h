#pragma once
// The video player's built-in videos, as a data asset; run-time changes stay in memory.
#include "engine/data/scriptable_object.h"
#include "game/apps/common/video_record.h"

namespace game {

class VideoLibraryAsset : public engine::ScriptableObject {
  ENGINE_OBJECT(VideoLibraryAsset, engine::ScriptableObject)

 public:
  VideoRecordList videos;

  static void Declare(engine::Declaration<VideoLibraryAsset>& d);
};

}  // namespace game

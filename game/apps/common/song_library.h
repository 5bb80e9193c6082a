#pragma once
// The main song library or one playlist, as a data asset.
#include <string>

#include "engine/data/scriptable_object.h"
#include "game/apps/common/song_record.h"

namespace game {

class SongLibrary : public engine::ScriptableObject {
  ENGINE_OBJECT(SongLibrary, engine::ScriptableObject)

 public:
  engine::Ref<engine::Sprite> cover;
  // Hides Object::name on purpose: the playlist's own title, as the asset data names it.
  std::string name;
  SongRecordList songs;

  static void Declare(engine::Declaration<SongLibrary>& d);
};

}  // namespace game

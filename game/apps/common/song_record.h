#pragma once
// A song of the music player: built in (asset data), handed over for one play by the
// inbox, or brought in from the player's media folder.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/ui/sprite.h"
#include "game/apps/common/shared_record_codec.h"

namespace game {

class SongRecord {
 public:
  static constexpr const char* kDefaultTitle = "Unknown title";
  static constexpr const char* kDefaultArtist = "Unknown artist";
  static constexpr const char* kDefaultDetail = "No details";

  std::string title = kDefaultTitle;
  std::string artist = kDefaultArtist;
  std::string detail = kDefaultDetail;
  engine::Ref<engine::AudioClip> clip;
  engine::Ref<engine::Sprite> cover;
  bool transient = false;
  bool imported = false;
  bool removed = false;

  static void Declare(engine::Declaration<SongRecord>& d);
};

using SongRecordList = std::vector<std::shared_ptr<SongRecord>>;

}  // namespace game

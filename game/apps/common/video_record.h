#pragma once
// A video of the video player: built in (asset data), handed over for one play, or
// brought in from the player's media folder and played from its file path.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"
#include "engine/video/video_clip.h"
#include "game/apps/common/shared_record_codec.h"

namespace game {

class VideoRecord {
 public:
  // Also the names of a list entry's title and description children.
  static constexpr const char* kDefaultTitle = "Video title";
  static constexpr const char* kDefaultDescription = "Video description";

  std::string title = kDefaultTitle;
  std::string description = kDefaultDescription;
  engine::Ref<engine::Sprite> thumbnail;
  engine::Ref<engine::VideoClip> clip;
  bool fromAddress = false;
  std::string address;
  bool transient = false;
  bool imported = false;
  bool removed = false;

  static void Declare(engine::Declaration<VideoRecord>& d);
};

using VideoRecordList = std::vector<std::shared_ptr<VideoRecord>>;

}  // namespace game

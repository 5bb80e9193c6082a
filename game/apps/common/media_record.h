#pragma once
// A document of the media list: a title and a body with the flags that decide whether
// it is listed and kept in the list's file.
#include <memory>
#include <string>
#include <vector>

#include "game/apps/common/shared_record_codec.h"

namespace game {

class MediaRecord {
 public:
  // Also the name of the title child of a media list entry.
  static constexpr const char* kDefaultTitle = "Title";
  static constexpr const char* kDefaultBody = "Body";

  std::string title = kDefaultTitle;
  std::string body = kDefaultBody;
  bool deleted = false;
  bool saved = false;
  bool imported = false;
  bool removed = false;

  static void Declare(engine::Declaration<MediaRecord>& d);
};

using MediaRecordList = std::vector<std::shared_ptr<MediaRecord>>;

}  // namespace game

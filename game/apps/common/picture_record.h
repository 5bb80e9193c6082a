#pragma once
// A picture of the picture viewer. Lists hold records through shared pointers, so a
// record handed to the importer and kept in a book stays one record, as the viewer's
// flags expect.
#include <memory>
#include <string>

#include "engine/ui/sprite.h"
#include "game/apps/common/shared_record_codec.h"

namespace game {

class PictureRecord {
 public:
  static constexpr const char* kDefaultTitle = "Untitled picture";
  static constexpr const char* kDefaultCaption = "No caption";

  std::string title = kDefaultTitle;
  std::string caption = kDefaultCaption;
  engine::Ref<engine::Sprite> sprite;
  bool imported = false;
  bool removed = false;

  static void Declare(engine::Declaration<PictureRecord>& d);
};

using PictureRecordList = std::vector<std::shared_ptr<PictureRecord>>;

}  // namespace game

/*
 * Names the video's fields for the codec. Nothing here ties the fromAddress flag to address or
 * clip, so whoever fills a record must keep them consistent.
 */
#include "game/apps/common/video_record.h"

namespace game {

void VideoRecord::Declare(engine::Declaration<VideoRecord>& d) {
  d.Field("title", &VideoRecord::title)
      .Field("description", &VideoRecord::description)
      .Field("thumbnail", &VideoRecord::thumbnail)
      .Field("clip", &VideoRecord::clip)
      .Field("fromAddress", &VideoRecord::fromAddress)
      .Field("address", &VideoRecord::address)
      .Field("transient", &VideoRecord::transient)
      .Field("imported", &VideoRecord::imported)
      .Field("removed", &VideoRecord::removed);
}

}  // namespace game

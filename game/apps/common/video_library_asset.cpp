/*
 * Registers the asset type and declares its one field, the video list.
 */
#include "game/apps/common/video_library_asset.h"

namespace game {

void VideoLibraryAsset::Declare(engine::Declaration<VideoLibraryAsset>& d) {
  d.Field("videos", &VideoLibraryAsset::videos);
}

ENGINE_REGISTER(VideoLibraryAsset)

}  // namespace game

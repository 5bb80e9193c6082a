#include "engine/video/video_clip.h"

#include "engine/data/declare.h"

namespace engine {

void VideoClip::Declare(Declaration<VideoClip>& d) {
  d.Field("frameCount", &VideoClip::frameCount_)
      .Field("frameRate", &VideoClip::frameRate_)
      .Field("width", &VideoClip::width_)
      .Field("height", &VideoClip::height_)
      .Field("originalPath", &VideoClip::originalPath_);
}

ENGINE_REGISTER(VideoClip)

}  // namespace engine

/*
 * Makes clips in code and declares the fields a data asset can fill, so both routes end in the
 * same private members.
 */
#include "engine/video/video_clip.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace engine {

Ref<VideoClip> VideoClip::Create(const std::string& name, std::uint64_t frameCount, double frameRate) {
  // Width, height and originalPath are not parameters, so they stay at 0, 0 and empty.
  VideoClip* clip = World::Current().CreateAsset<VideoClip>();
  clip->set_name(name);
  clip->frameCount_ = frameCount;
  clip->frameRate_ = frameRate;
  return Ref<VideoClip>(clip);
}

void VideoClip::Declare(Declaration<VideoClip>& d) {
  d.Field("frameCount", &VideoClip::frameCount_)
      .Field("frameRate", &VideoClip::frameRate_)
      .Field("width", &VideoClip::width_)
      .Field("height", &VideoClip::height_)
      .Field("originalPath", &VideoClip::originalPath_);
}

ENGINE_REGISTER(VideoClip)

}  // namespace engine

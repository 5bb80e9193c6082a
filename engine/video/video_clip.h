#pragma once
// A video clip: what the engine knows of one without decoding it. Playback is headless,
// so a clip is its length and format, loaded as a data asset:
// {"type": "VideoClip", "fields": {"frameCount": 900, "frameRate": 30, "width": 1280, "height": 720}}.
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

template <class C>
class Declaration;

class VideoClip : public Object {
  ENGINE_OBJECT(VideoClip, Object)

 public:
  // Seconds; 0 for a clip without a positive frame rate.
  double length() const { return frameRate_ > 0 ? static_cast<double>(frameCount_) / frameRate_ : 0.0; }
  std::uint64_t frameCount() const { return frameCount_; }
  double frameRate() const { return frameRate_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  const std::string& originalPath() const { return originalPath_; }

  // A clip of this world, as a test or a tool makes one.
  static Ref<VideoClip> Create(const std::string& name, std::uint64_t frameCount, double frameRate);

  static void Declare(Declaration<VideoClip>& d);

 private:
  std::uint64_t frameCount_ = 0;
  double frameRate_ = 0;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::string originalPath_;
};

}  // namespace engine

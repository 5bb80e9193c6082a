// libFuzzer target for the image decoder (PNG and JPEG): any bytes either give a picture
// within the caps, one pixel per texel, or a refusal with a reason and no pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/image_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::DecodedImage image;
  std::string error;
  if (engine::ImageConversion::Decode(data, size, image, error)) {
    const auto w = static_cast<uint64_t>(image.width);
    const auto h = static_cast<uint64_t>(image.height);
    if (w < 1 || h < 1 || w > engine::ImageConversion::kMaxSide || h > engine::ImageConversion::kMaxSide ||
        w * h > engine::ImageConversion::kMaxPixels || image.pixels.size() != w * h)
      std::abort();
  } else if (error.empty() || !image.pixels.empty()) {
    std::abort();
  }
  return 0;
}

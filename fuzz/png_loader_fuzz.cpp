// libFuzzer target for the PNG reader: any bytes decode or fail cleanly (no leak on
// libpng's error path), and a decoded image is within the size limit with one pixel per
// texel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::PngImage image;
  std::string error;
  if (engine::PngFile::Decode(data, size, image, error)) {
    if (image.width < 1 || image.height < 1 || image.width > engine::PngFile::kMaxSide ||
        image.height > engine::PngFile::kMaxSide ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
      std::abort();
  } else if (error.empty() || !image.pixels.empty()) {
    std::abort();
  }
  return 0;
}

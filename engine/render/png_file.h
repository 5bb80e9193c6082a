#pragma once
// PNG files through libpng, read and written; any PNG code joins this file. Images of any
// colour type and depth come out as 8-bit RGBA, bottom row first (the engine's order).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class Texture2D;

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  // row by row from the bottom
};

class PngFile {
 public:
  // Refused before anything is allocated for the pixels.
  static constexpr int kMaxSide = 4096;
  // zlib's level for writing.
  static constexpr int kCompressionLevel = 1;

  // False with `error` set for a corrupt, truncated, unsupported or oversized image;
  // `out` is then left empty.
  static bool Decode(const uint8_t* data, size_t size, PngImage& out, std::string& error);
  // The same within other caps: each side at most `maxSide`, and (when not 0) at most
  // `maxPixels` pixels in all.
  static bool Decode(const uint8_t* data, size_t size, PngImage& out, std::string& error, int maxSide,
                     uint64_t maxPixels);
  // 8-bit pixels, `channels` 3 (RGB, colour type 2) or 4 (RGBA, type 6), packed row by row
  // from the TOP (a PNG's order), into PNG bytes. False with `error` set on a failure;
  // `out` is then empty.
  static bool Encode(int width, int height, int channels, const uint8_t* topFirst, std::vector<uint8_t>& out,
                     std::string& error, int compressionLevel = kCompressionLevel);
  // A texture with CPU pixels, or null; a file that fails is logged once (path and
  // reason) and left as it is.
  static std::unique_ptr<Texture2D> LoadTexture(const std::string& path);
  // Makes Resources load "<name>.png"; idempotent.
  static bool RegisterLoader();
};

}  // namespace engine

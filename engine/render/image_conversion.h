#pragma once
// The engine's ImageConversion: PNG (libpng) and JPEG (libjpeg-turbo) bytes into a
// Texture2D, and a Texture2D into PNG bytes. Both decoders work within one set of caps
// checked from the header, before any pixel memory is taken; a corrupt, truncated, oversized or unknown image is refused
// whole and the texture keeps what it had.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/png_file.h"

namespace engine {

class Texture2D;

// 8-bit RGBA, bottom row first.
using DecodedImage = PngImage;

class ImageConversion {
 public:
  static constexpr int kMaxSide = 8192;
  static constexpr uint64_t kMaxPixels = 32ull * 1024 * 1024;
  // Progressive JPEGs can ask for a pass per few bytes; real ones use about ten.
  static constexpr int kMaxJpegScans = 256;

  // Picks the decoder by signature. False with `error` set on a refusal; `out` is empty.
  static bool Decode(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
  // Resizes `texture` to the image and sets its pixels; with markNonReadable the CPU copy
  // goes after the upload. False (texture untouched) on a refusal, `error` saying why.
  static bool LoadImage(Texture2D& texture, const uint8_t* data, size_t size, bool markNonReadable = false,
                        std::string* error = nullptr);
  static bool LoadImage(const Ref<Texture2D>& texture, const std::vector<uint8_t>& data,
                        bool markNonReadable = false, std::string* error = nullptr);
  // The texture as PNG bytes, 8 bits a channel: colour type 6 (RGBA) for a format with
  // alpha, else 2 (RGB). Rows are flipped, as a texture's row 0 is its bottom and a PNG's
  // first row its top. Empty, with the reason logged, if libpng fails; a texture that is
  // no longer readable throws InvalidOperationException.
  static std::vector<uint8_t> EncodeToPNG(const Texture2D& texture);
  // Puts decoded pixels into a texture (the second half of LoadImage).
  static void Fill(Texture2D& texture, const DecodedImage& image, bool markNonReadable = false);
};

}  // namespace engine

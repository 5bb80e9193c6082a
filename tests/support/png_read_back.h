/*
 * Checks a PNG held in memory and returns its size, format and pixels. ReadPngBack first runs
 * CheckPngChunks over the raw bytes and gives up at its first complaint; bytes that pass go to
 * libpng through a small read cursor. Callers should look at the error first, since the other
 * fields mean nothing when it is set.
 */
#pragma once
// Reads a written PNG back strictly: every chunk's CRC checked by hand, then libpng's
// own read of the header and the pixels.
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

struct PngReadBack {
  std::string error;  // empty when the file read cleanly
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colourType = -1;
  int channels = 0;
  std::vector<uint8_t> topFirst;  // rows from the top, `channels` bytes a pixel
};

// PNG stores numbers high byte first: 0, 0, 1, 2 reads as 258. Each byte is widened before the
// shift, so a high top byte cannot overflow a signed int.
inline uint32_t BigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Empty when the signature, every chunk's length and CRC and the closing IEND hold.
inline std::string CheckPngChunks(const std::vector<uint8_t>& bytes) {
  static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return "no PNG signature";
  size_t at = 8;
  // 12 bytes is the smallest chunk: length, type and CRC at 4 each. This condition also keeps the
  // subtraction in the length check from wrapping below zero.
  while (at + 12 <= bytes.size()) {
    const uint32_t length = BigEndian(&bytes[at]);
    if (length > bytes.size() - at - 12) return "a chunk runs past the end";
    const uint8_t* type = &bytes[at + 4];
    // The CRC covers the type and the data but not the length field, so a 13-byte IHDR is summed
    // over 17 bytes.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length + 4));
    if (crc != BigEndian(&bytes[at + 8 + length])) return "bad CRC in chunk " + std::string(type, type + 4);
    at += 12 + length;
    if (std::memcmp(type, "IEND", 4) == 0) return at == bytes.size() ? "" : "bytes after IEND";
  }
  return "no IEND chunk";
}

inline PngReadBack ReadPngBack(const std::vector<uint8_t>& bytes) {
  PngReadBack r;
  r.error = CheckPngChunks(bytes);
  if (!r.error.empty()) return r;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  struct Source {
    const std::vector<uint8_t>* bytes;
    size_t at;
  } source{&bytes, 0};
  // libpng reports errors by jumping back here, including the "truncated" one raised by the read
  // callback.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    r.error = "libpng refused the file";
    return r;
  }
  // Makes libpng stop on a bad CRC in critical and ancillary chunks alike, where its default only
  // warns about some.
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(p));
    if (n > s->bytes->size() - s->at) png_error(p, "truncated");
    std::memcpy(out, s->bytes->data() + s->at, n);
    s->at += n;
  });
  png_read_info(png, info);
  r.width = static_cast<int>(png_get_image_width(png, info));
  r.height = static_cast<int>(png_get_image_height(png, info));
  r.bitDepth = png_get_bit_depth(png, info);
  r.colourType = png_get_color_type(png, info);
  r.channels = png_get_channels(png, info);
  const size_t stride = png_get_rowbytes(png, info);
  r.topFirst.resize(stride * static_cast<size_t>(r.height));
  for (int y = 0; y < r.height; ++y) png_read_row(png, r.topFirst.data() + stride * static_cast<size_t>(y), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return r;
}

}  // namespace testing_support

/*
 * Makes small one-colour images with libpng and libjpeg, and files whose headers claim a size that
 * no pixels back. EncodePng and EncodeJpeg return complete files, PngHeaderOnly assembles its
 * chunks by hand, and PatchJpegSize edits an encoded JPEG in place. A decoder's size limits can
 * thus be tested without building a huge image.
 */
#pragma once
// Small PNG and JPEG files made in memory for decoder and download tests.
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

// A w x h RGBA PNG of one colour.
inline std::vector<uint8_t> EncodePng(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An encoding error ends the whole test process, so no test goes on with a broken image.
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Four bytes a pixel, matching the 8-bit RGBA header; the one row is written h times.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int x = 0; x < w; ++x) {
    row[static_cast<size_t>(x) * 4 + 0] = r;
    row[static_cast<size_t>(x) * 4 + 1] = g;
    row[static_cast<size_t>(x) * 4 + 2] = b;
    row[static_cast<size_t>(x) * 4 + 3] = a;
  }
  for (int y = 0; y < h; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The signature, an IHDR chunk claiming w x h and an empty IDAT: enough for a header check.
inline std::vector<uint8_t> PngHeaderOnly(uint32_t w, uint32_t h) {
  // The last four bytes are the length of the IHDR data, 13: two 4-byte sizes and the five single
  // bytes added below.
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
  // Width then height, high byte first: 258 becomes 0, 0, 1, 2.
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) chunk.push_back(static_cast<uint8_t>(v >> s));
  // Bit depth 8 and colour type 6 (RGBA), then the default compression, filter and no interlacing.
  for (uint8_t v : {8, 6, 0, 0, 0}) chunk.push_back(v);
  const uLong crc = crc32(0, chunk.data(), static_cast<uInt>(chunk.size()));
  out.insert(out.end(), chunk.begin(), chunk.end());
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(crc >> s));
  // An empty IDAT, where the header reading stops.
  const uint8_t idat[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
  out.insert(out.end(), idat, idat + 8);
  // Skips the four length bytes, since the CRC starts at the type; with no data, the type is all
  // it covers.
  const uLong idatCrc = crc32(0, idat + 4, 4);
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(idatCrc >> s));
  return out;
}

// A w x h baseline (or progressive) JPEG of one colour.
inline std::vector<uint8_t> EncodeJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b, bool progressive = false) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows this buffer itself, and the caller must free it. The pointer and
  // size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&info, &mem, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  // Has to come after the defaults, which would reset it, and before compression starts.
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  for (int x = 0; x < w; ++x) {
    row[static_cast<size_t>(x) * 3 + 0] = r;
    row[static_cast<size_t>(x) * 3 + 1] = g;
    row[static_cast<size_t>(x) * 3 + 2] = b;
  }
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&info);
  std::free(mem);
  return out;
}

// Rewrites the size in a JPEG's frame header (no checksum guards it).
inline void PatchJpegSize(std::vector<uint8_t>& jpeg, uint16_t w, uint16_t h) {
  // Starts after the two-byte start marker and looks for a baseline (C0) or progressive (C2) frame
  // header. With neither present the data stays unchanged.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      // Marker, length and precision take the first five bytes; height comes before width. A width
      // of 300 is stored as 1, 44.
      jpeg[i + 5] = static_cast<uint8_t>(h >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(h);
      jpeg[i + 7] = static_cast<uint8_t>(w >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(w);
      return;
    }
  }
}

}  // namespace testing_support

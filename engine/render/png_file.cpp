/*
 * Reads and writes PNG data in memory through libpng and turns PNG files into textures. Decode and
 * Encode set up a state struct and vectors, then call DecodeInto or EncodeInto, where libpng works
 * through callbacks that find the state by pointer. A libpng error stores its message in the state
 * and jumps back, and the caller returns it as text. Pixels leave Decode bottom row first, while
 * Encode expects the top row first. LoadTexture adds file access and logs each failing path once,
 * and RegisterLoader connects it to Resources.
 */
#include "engine/render/png_file.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

struct Reader {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t at = 0;
};

// Everything the decoder touches lives here, outside the frame libpng jumps back into,
// so the jump skips no C++ object and the caller's destructors free what was allocated.
struct DecodeState {
  Reader reader;
  std::vector<unsigned char>* buffer = nullptr;
  std::vector<png_bytep>* rows = nullptr;
  char message[160] = {};
  int width = 0;
  int height = 0;
  int maxSide = PngFile::kMaxSide;
  uint64_t maxPixels = 0;  // 0: the side limit alone
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  // Since at never passes size, the subtraction cannot wrap, whereas at + n could overflow.
  // png_error does not return, so the copy below never reads past the end.
  if (n > r->size - r->at) png_error(png, "the file is truncated");
  std::memcpy(out, r->data + r->at, n);
  r->at += n;
}

// libpng requires that an error handler does not return, hence the jump. The text is copied into
// the state first, cut to fit, so it outlives the failed call.
void OnError(png_structp png, png_const_charp text) {
  auto* s = static_cast<DecodeState*>(png_get_error_ptr(png));
  std::snprintf(s->message, sizeof s->message, "%s", text ? text : "unknown error");
  png_longjmp(png, 1);
}

// Warnings are dropped and decoding goes on; without a handler libpng would print them to stderr.
void OnWarning(png_structp, png_const_charp) {}

// One block holds all pixels and rows points into it, so the buffer must not be resized
// afterwards. For a 3 x 2 image with 12 bytes per row, the block has 24 bytes and row 1 starts at
// byte 12.
void Allocate(DecodeState& s, size_t rowBytes) {
  s.buffer->assign(rowBytes * static_cast<size_t>(s.height), 0);
  s.rows->resize(static_cast<size_t>(s.height));
  for (int y = 0; y < s.height; ++y)
    (*s.rows)[static_cast<size_t>(y)] = s.buffer->data() + rowBytes * static_cast<size_t>(y);
}

// Only plain locals here: libpng's long jump lands back in this frame.
bool DecodeInto(DecodeState& s) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
  if (!png) {
    std::snprintf(s.message, sizeof s.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(s.message, sizeof s.message, "out of memory");
    return false;
  }
  // Entered a second time, with a nonzero value, when OnError jumps. It must be set before any
  // call below that can raise an error.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // A little above the cap, so the check below (before any pixel memory) names the cause.
  png_set_user_limits(png, static_cast<png_uint_32>(s.maxSide) + 1, static_cast<png_uint_32>(s.maxSide) + 1);
  png_set_read_fn(png, &s.reader, ReadBytes);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > static_cast<png_uint_32>(s.maxSide) || h > static_cast<png_uint_32>(s.maxSide)) {
    char text[64];
    std::snprintf(text, sizeof text, "the image is larger than %d x %d", s.maxSide, s.maxSide);
    png_error(png, text);
  }
  // Widened to 64 bits before multiplying: 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits
  // and pass the limit.
  if (s.maxPixels != 0 && static_cast<uint64_t>(w) * h > s.maxPixels) png_error(png, "the image has too many pixels");
  s.width = static_cast<int>(w);
  s.height = static_cast<int>(h);
  const int type = png_get_color_type(png, info);
  // The following calls bring every color type to 8-bit RGBA: palettes and gray become RGB, low
  // bit depths grow, 16-bit samples shrink, and transparency entries become alpha.
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Applies only where no alpha channel exists, and makes those pixels opaque.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Makes the row size below describe the converted pixels and not those in the file, so all
  // conversions must be requested before it.
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  // Decode steps through rows four bytes per pixel, so any other layout has to stop here.
  if (rowBytes != static_cast<size_t>(w) * 4) png_error(png, "unsupported pixel layout");
  Allocate(s, rowBytes);
  png_read_image(png, s.rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct EncodeState {
  std::vector<uint8_t>* out = nullptr;
  const uint8_t* pixels = nullptr;
  char message[160] = {};
};

void WriteBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* s = static_cast<EncodeState*>(png_get_io_ptr(png));
  // Called many times per image, each time with the next piece of the file, so it appends.
  s->out->insert(s->out->end(), data, data + n);
}

// Needed although it does nothing: libpng's default flush would treat the state pointer as a
// FILE*.
void FlushNothing(png_structp) {}

void OnEncodeError(png_structp png, png_const_charp text) {
  auto* s = static_cast<EncodeState*>(png_get_error_ptr(png));
  std::snprintf(s->message, sizeof s->message, "%s", text ? text : "unknown error");
  png_longjmp(png, 1);
}

// Only plain locals here, as in DecodeInto.
bool EncodeInto(EncodeState& s, png_uint_32 w, png_uint_32 h, int channels, int level) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, OnEncodeError, OnWarning);
  if (!png) {
    std::snprintf(s.message, sizeof s.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(s.message, sizeof s.message, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &s, WriteBytes, FlushNothing);
  // zlib level 1 with the sub filter: on a grainy 1080p frame a sixth of level 6's time
  // for a quarter more bytes (bench/photo_bench.cpp), as a photo stalls its frame.
  png_set_compression_level(png, level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, w, h, 8, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are expected without padding, so row y starts at stride * y. The product is computed in
  // size_t.
  const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(channels);
  for (png_uint_32 y = 0; y < h; ++y) png_write_row(png, s.pixels + stride * y);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// A function-local static is built on first use, so it is ready whenever another static
// initializer calls this.
std::set<std::string>& Reported() {
  static std::set<std::string> paths;
  return paths;
}

// The comma expression makes registration happen during static initialization. The reset empties
// the set, so a path that failed before can be logged again.
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { Reported().clear(); }), true);

void ReportOnce(const std::string& path, const std::string& reason) {
  // insert reports false in second when the path is already there, so a file requested repeatedly
  // logs one error, whatever later reasons are.
  if (!Reported().insert(path).second) return;
  Debug::LogError("PNG '" + path + "' could not be read: " + reason + ".");
}

}  // namespace

bool PngFile::Decode(const uint8_t* data, size_t size, PngImage& out, std::string& error) {
  return Decode(data, size, out, error, kMaxSide, 0);
}

bool PngFile::Decode(const uint8_t* data, size_t size, PngImage& out, std::string& error, int maxSide,
                     uint64_t maxPixels) {
  // Reset first and filled only after a successful decode, so a failure leaves an empty image and
  // not the caller's old one.
  out = PngImage{};
  // The length is tested first because the signature check reads 8 bytes.
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  std::vector<unsigned char> buffer;
  std::vector<png_bytep> rows;
  DecodeState s;
  s.reader = Reader{data, size, 0};
  s.buffer = &buffer;
  s.rows = &rows;
  s.maxSide = maxSide;
  s.maxPixels = maxPixels;
  if (!DecodeInto(s)) {
    error = s.message;
    return false;
  }
  out.width = s.width;
  out.height = s.height;
  out.pixels.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
  for (int y = 0; y < s.height; ++y) {
    // PNG stores the top row first, and this flips it: with height 3, output row 0 takes rows[2]
    // and output row 2 takes rows[0].
    const unsigned char* row = rows[static_cast<size_t>(s.height - 1 - y)];
    for (int x = 0; x < s.width; ++x) {
      const unsigned char* p = row + 4 * static_cast<size_t>(x);
      out.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)] =
          Color32(p[0], p[1], p[2], p[3]);
    }
  }
  return true;
}

bool PngFile::Encode(int width, int height, int channels, const uint8_t* topFirst, std::vector<uint8_t>& out,
                     std::string& error, int compressionLevel) {
  out.clear();
  // topFirst must hold width * height * channels bytes; its length cannot be checked here.
  if (width < 1 || height < 1 || (channels != 3 && channels != 4) || !topFirst || compressionLevel < 0 ||
      compressionLevel > 9) {
    error = "nothing to encode";
    return false;
  }
  EncodeState s;
  s.out = &out;
  s.pixels = topFirst;
  // Most frames compress to well under half; one reserve saves the early regrowth.
  out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels) / 4 + 1024);
  if (!EncodeInto(s, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), channels,
                  compressionLevel)) {
    // Part of the file may already have been appended when the error came.
    out.clear();
    error = s.message;
    return false;
  }
  return true;
}

std::unique_ptr<Texture2D> PngFile::LoadTexture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReportOnce(path, "the file cannot be opened");
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PngImage image;
  std::string error;
  if (!Decode(bytes.data(), bytes.size(), image, error)) {
    ReportOnce(path, error);
    return nullptr;
  }
  auto texture = std::make_unique<Texture2D>(image.width, image.height, TextureFormat::RGBA32, false);
  texture->SetPixels32(image.pixels);
  return texture;
}

bool PngFile::RegisterLoader() {
  // The static initializer runs once, so repeated calls do not register the loader again.
  static const bool done = [] {
    Resources::RegisterLoader(".png", [](const std::string& path, const TypeInfo& wanted) -> std::unique_ptr<Object> {
      // Returns before the file is opened, so a request for another asset type logs no PNG error.
      if (!Texture2D::StaticType().IsSubclassOf(wanted)) return nullptr;
      return PngFile::LoadTexture(path);
    });
    return true;
  }();
  return done;
}

}  // namespace engine

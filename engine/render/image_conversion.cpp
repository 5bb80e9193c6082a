/*
 * Turns PNG or JPEG bytes into bottom-up RGBA pixels and loads them into a texture, and writes a
 * texture back out as PNG. Decode looks at the signature and hands PNG data to PngFile and JPEG
 * data to the libjpeg code here. LoadImage finishes decoding before Fill touches the texture,
 * which is why a refused image changes nothing. libjpeg reports failure by a long jump, so
 * whatever must survive one is kept in a JpegState owned by the caller of the decoding function.
 */
#include "engine/render/image_conversion.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Bounds the library's own working memory in bytes. The output buffer is separate, as
// DecodeJpegInto allocates it itself.
constexpr long kJpegWorkMemory = 256l * 1024 * 1024;

// Lives outside the frame the library jumps back into (see png_file.cpp).
struct JpegState {
  // Must stay the first member: StateOf casts the library's pointer to this field back to the
  // whole JpegState.
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump{};
  char message[JMSG_LENGTH_MAX] = {};
  // Owned by DecodeJpeg. Held by pointer so that no object with a destructor lives in the frame
  // the jump returns to.
  std::vector<unsigned char>* buffer = nullptr;
  int width = 0;
  int height = 0;
};

JpegState& StateOf(j_common_ptr info) { return *reinterpret_cast<JpegState*>(info->err); }

void Fail(j_common_ptr info) {
  JpegState& s = StateOf(info);
  // A message that is already set is kept; otherwise the library formats its own text for the
  // error.
  if (s.message[0] == '\0') (*info->err->format_message)(info, s.message);
  // The library requires its error_exit handler not to return, so control goes back to the setjmp
  // in DecodeJpegInto.
  std::longjmp(s.jump, 1);
}

// A warning means corrupt or truncated data, which the library would paper over with
// grey: refused like an error.
void OnMessage(j_common_ptr info, int level) {
  // Levels of zero and above are trace messages and are ignored.
  if (level < 0) Fail(info);
}

void OnProgress(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  // Scan 256 is still accepted and scan 257 stops the decode, which bounds the time a small file
  // can take.
  if (d->input_scan_number > ImageConversion::kMaxJpegScans) {
    std::snprintf(StateOf(info).message, JMSG_LENGTH_MAX, "too many progressive scans");
    std::longjmp(StateOf(info).jump, 1);
  }
}

void SetMessage(JpegState& s, const char* text) { std::snprintf(s.message, JMSG_LENGTH_MAX, "%s", text); }

// Only plain locals here: the long jump lands back in this frame.
bool DecodeJpegInto(JpegState& s, const uint8_t* data, size_t size) {
  jpeg_decompress_struct info;
  // Zeroed so that jpeg_destroy_decompress finds a null memory manager and does nothing if
  // creation itself fails.
  std::memset(&info, 0, sizeof info);
  info.err = jpeg_std_error(&s.errors);
  s.errors.error_exit = Fail;
  s.errors.emit_message = OnMessage;
  // Returns 0 when first called and 1 when Fail or OnProgress jumps back. It has to be armed
  // before the first library call that can fail.
  if (setjmp(s.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // The memory limit and the progress hook are set after creation because jpeg_create_decompress
  // clears the structure, keeping the error manager.
  info.mem->max_memory_to_use = kJpegWorkMemory;
  s.progress.progress_monitor = OnProgress;
  info.progress = &s.progress;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    SetMessage(s, "no image in the file");
    jpeg_destroy_decompress(&info);
    return false;
  }
  const uint64_t w = info.image_width;
  const uint64_t h = info.image_height;
  if (w == 0 || h == 0 || w > static_cast<uint64_t>(ImageConversion::kMaxSide) ||
      h > static_cast<uint64_t>(ImageConversion::kMaxSide)) {
    std::snprintf(s.message, JMSG_LENGTH_MAX, "the image is larger than %d x %d", ImageConversion::kMaxSide,
                  ImageConversion::kMaxSide);
    jpeg_destroy_decompress(&info);
    return false;
  }
  // The side limits alone would let through 8192 x 8192, which is 67,108,864 pixels. The cap is
  // 33,554,432, so 8192 x 4096 just fits. The 64-bit operands keep the product from overflowing.
  if (w * h > ImageConversion::kMaxPixels) {
    SetMessage(s, "the image has too many pixels");
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Gives four bytes a pixel with opaque alpha, which the row size below relies on. It belongs
  // between reading the header, which sets a default colour space, and starting the decode.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  s.width = static_cast<int>(info.output_width);
  s.height = static_cast<int>(info.output_height);
  const size_t rowBytes = static_cast<size_t>(s.width) * 4;
  s.buffer->assign(rowBytes * static_cast<size_t>(s.height), 0);
  // The library advances output_scanline as it delivers rows, so the row pointer moves on with it.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = s.buffer->data() + rowBytes * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
  std::vector<unsigned char> buffer;
  JpegState s;
  s.buffer = &buffer;
  if (!DecodeJpegInto(s, data, size)) {
    error = s.message;
    return false;
  }
  out.width = s.width;
  out.height = s.height;
  out.pixels.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
  const size_t rowBytes = static_cast<size_t>(s.width) * 4;
  for (int y = 0; y < s.height; ++y) {
    // JPEG rows run from the top down and the result from the bottom up: in a three-row image, y =
    // 0 reads file row 2.
    const unsigned char* row = buffer.data() + rowBytes * static_cast<size_t>(s.height - 1 - y);
    Color32* dest = out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s.width);
    for (int x = 0; x < s.width; ++x, row += 4) dest[x] = Color32(row[0], row[1], row[2], row[3]);
  }
  return true;
}

bool IsJpeg(const uint8_t* data, size_t size) { return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }

bool IsPng(const uint8_t* data, size_t size) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

}  // namespace

bool ImageConversion::Decode(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
  // Cleared at the start so nothing from an earlier image remains, and again on failure to drop
  // partly decoded pixels.
  out = DecodedImage{};
  bool ok = false;
  if (data && IsPng(data, size))
    ok = PngFile::Decode(data, size, out, error, kMaxSide, kMaxPixels);
  else if (data && IsJpeg(data, size))
    ok = DecodeJpeg(data, size, out, error);
  else
    error = "neither a PNG nor a JPEG image";
  if (!ok) out = DecodedImage{};
  return ok;
}

std::vector<uint8_t> ImageConversion::EncodeToPNG(const Texture2D& texture) {
  texture.CheckReadable();
  const int w = texture.width(), h = texture.height();
  const int channels = texture.hasAlpha() ? 4 : 3;
  // Rows are packed without padding: 5 pixels take 15 bytes as RGB and 20 as RGBA.
  const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(channels);
  std::vector<uint8_t> rows(stride * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const Color* in = texture.pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    uint8_t* out = rows.data() + stride * static_cast<size_t>(h - 1 - y);
    // `out` moves by the channel count, so for RGB the alpha is simply not written.
    for (int x = 0; x < w; ++x, out += channels) {
      const Color32 c(in[x]);
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      if (channels == 4) out[3] = c.a;
    }
  }
  std::vector<uint8_t> png;
  std::string error;
  if (!PngFile::Encode(w, h, channels, rows.data(), png, error))
    Debug::LogError("EncodeToPNG: '" + texture.name() + "' could not be encoded: " + error + ".", &texture);
  return png;
}

void ImageConversion::Fill(Texture2D& texture, const DecodedImage& image, bool markNonReadable) {
  // The resize comes first so that the texture's size matches the pixel array. Apply comes last
  // because it may give up the CPU copy that SetPixels32 writes to.
  texture.Reinitialize(image.width, image.height);
  texture.SetPixels32(image.pixels);
  texture.Apply(false, markNonReadable);
}

bool ImageConversion::LoadImage(Texture2D& texture, const uint8_t* data, size_t size, bool markNonReadable,
                                std::string* error) {
  DecodedImage image;
  std::string why;
  if (!Decode(data, size, image, why)) {
    if (error) *error = why;
    return false;
  }
  Fill(texture, image, markNonReadable);
  return true;
}

bool ImageConversion::LoadImage(const Ref<Texture2D>& texture, const std::vector<uint8_t>& data,
                                bool markNonReadable, std::string* error) {
  // An empty vector may give a null pointer here; Decode refuses both null and too-short data with
  // an error.
  return LoadImage(*texture, data.data(), data.size(), markNonReadable, error);
}

}  // namespace engine

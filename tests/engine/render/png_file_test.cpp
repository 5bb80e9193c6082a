/*
 * Feeds PngFile::Decode with PNG bytes assembled here, then loads PNG files from disk through
 * Resources. MakePng and HeaderOnly build their files from Chunk, which relies on Put32 for
 * lengths and checksums. Some cases damage a valid file at fixed offsets, so those offsets must
 * move if the chunk layout does. A failed decode has to give a reason and reset the image; a
 * failed load has to be logged once and leave the file as it was.
 */
#include "engine/render/png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/io/temp_dir.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// Most significant byte first, as PNG stores its integers: 4097 (0x1001) becomes 00 00 10 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// Writes length, kind, data and checksum. The length counts the data alone, but the checksum
// covers kind and data, which is why both are joined in body first. kind must have at least four
// characters.
void Chunk(std::vector<uint8_t>& out, const char* kind, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(kind, kind + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG of `type` (0 grey, 2 RGB, 6 RGBA) at 8 bits from rows given top first.
std::vector<uint8_t> MakePng(uint32_t w, uint32_t h, uint8_t type, const std::vector<uint8_t>& pixels) {
  // Any type other than 0 and 2 is taken as four samples per pixel.
  const size_t channels = type == 0 ? 1 : type == 2 ? 3 : 4;
  std::vector<uint8_t> raw;
  for (uint32_t y = 0; y < h; ++y) {
    // Each row starts with filter type 0, meaning its samples are stored unfiltered. A 2 x 2 RGB
    // picture gives 2 x (1 + 6) = 14 raw bytes.
    raw.push_back(0);
    for (size_t i = 0; i < w * channels; ++i) raw.push_back(pixels[y * w * channels + i]);
  }
  // size goes in as the buffer's capacity and comes back as the bytes used, so packed is trimmed
  // before its length goes into the chunk.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(size);
  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, w);
  Put32(ihdr, h);
  // Bit depth 8, the colour type, then the standard compression and filter methods and no
  // interlacing. With width and height this makes the 13 bytes an IHDR needs.
  ihdr.insert(ihdr.end(), {8, type, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

// Only a header: the size is all that is read before a refusal.
std::vector<uint8_t> HeaderOnly(uint32_t w, uint32_t h) {
  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, w);
  Put32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  return out;
}

// Counts over the whole log, so a test compares the numbers from before and after a step.
int ErrorCount() {
  int n = 0;
  for (const auto& r : Log::records()) n += r.type == LogType::Error ? 1 : 0;
  return n;
}

}  // namespace

TEST(PngFile, DecodesEveryColourTypeToRgbaBottomRowFirst) {
  struct Case {
    const char* what;
    uint8_t type;
    std::vector<uint8_t> pixels;  // 2 x 2, top row first
    // These are pixels[0] and pixels[3] of the output. In the grey case the input 10, 20 over 30,
    // 40 puts 30 first and 20 last.
    Color32 bottomLeft, topRight;
  };
  const Case cases[] = {
      {"grey", 0, {10, 20, 30, 40}, Color32(30, 30, 30, 255), Color32(20, 20, 20, 255)},
      {"rgb", 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, Color32(7, 8, 9, 255), Color32(4, 5, 6, 255)},
      {"rgba", 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, Color32(9, 10, 11, 12),
       Color32(5, 6, 7, 8)},
  };
  for (const Case& c : cases) {
    const auto bytes = MakePng(2, 2, c.type, c.pixels);
    PngImage image;
    std::string error;
    ASSERT_TRUE(PngFile::Decode(bytes.data(), bytes.size(), image, error)) << c.what << ": " << error;
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.pixels.size(), 4u);
    const Color32 bl = image.pixels[0];
    const Color32 tr = image.pixels[3];
    EXPECT_EQ(bl.r, c.bottomLeft.r) << c.what;
    EXPECT_EQ(bl.a, c.bottomLeft.a) << c.what;
    EXPECT_EQ(tr.g, c.topRight.g) << c.what;
    EXPECT_EQ(tr.a, c.topRight.a) << c.what;
  }
}

TEST(PngFile, BadBytesFailWithAReasonAndNoImage) {
  // 48 samples: 4 x 4 pixels of three each.
  const auto good = MakePng(4, 4, 2, std::vector<uint8_t>(48, 7));
  std::vector<uint8_t> badCrc = good;
  // Signature 8, length 4, kind 4 and data 13 add up to 29, the first checksum byte.
  badCrc[29] ^= 0xFF;  // inside the IHDR checksum
  std::vector<uint8_t> badData = good;
  // The IHDR chunk ends at 33 and the IDAT length and kind take 8 more, so its data starts at 41.
  // The last 12 bytes are the empty IEND chunk and stay intact.
  for (size_t i = 41; i < badData.size() - 12; ++i) badData[i] = 0x55;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // 4097 is one past the 4096 accepted at the end of this test, and 0x7FFFFFFF on both sides makes
  // a pixel count that does not fit in 32 bits.
  const Case cases[] = {
      {"empty", {}},
      {"not a png", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
      {"header checksum", badCrc},
      {"corrupt pixels", badData},
      {"too wide", HeaderOnly(4097, 1)},
      {"too tall", HeaderOnly(1, 4097)},
      {"huge", HeaderOnly(0x7FFFFFFF, 0x7FFFFFFF)},
      {"zero", HeaderOnly(0, 4)},
  };
  for (const Case& c : cases) {
    PngImage image;
    // A stale value, so the check for 0 shows that a failed decode resets the image.
    image.width = 9;
    std::string error;
    EXPECT_FALSE(PngFile::Decode(c.bytes.data(), c.bytes.size(), image, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(image.width, 0) << c.what;
    EXPECT_TRUE(image.pixels.empty()) << c.what;
  }
  PngImage edge;
  std::string error;
  const auto wide = MakePng(4096, 1, 0, std::vector<uint8_t>(4096, 1));
  EXPECT_TRUE(PngFile::Decode(wide.data(), wide.size(), edge, error)) << error;
}

TEST(PngFile, ResourcesLoadAPngAsATextureAndACorruptOneAsMissingOnceAndUntouched) {
  World w;
  test::TempDir dir;
  const std::string saved = Resources::root();
  Resources::SetRoot(dir.str());
  std::filesystem::create_directories(dir.str() + "/assets");
  const auto good = MakePng(2, 1, 2, {255, 0, 0, 0, 0, 255});
  std::ofstream(dir.str() + "/assets/Strip.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  // Cut one byte into the header's checksum, which occupies bytes 29 to 32.
  const std::vector<uint8_t> broken(good.begin(), good.begin() + 30);
  const std::string brokenPath = dir.str() + "/assets/Broken.png";
  std::ofstream(brokenPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(broken.data()), static_cast<std::streamsize>(broken.size()));

  Ref<Texture2D> t = Resources::Load<Texture2D>("Strip");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name(), "Strip");
  EXPECT_EQ(t->width(), 2);
  EXPECT_FLOAT_EQ(t->GetPixel(0, 0).r, 1.0f);
  EXPECT_FLOAT_EQ(t->GetPixel(1, 0).b, 1.0f);

  // Taken before both loads: together they may add one error, unlike a bad mesh asset, which is
  // reported on each load.
  const int before = ErrorCount();
  EXPECT_FALSE(Resources::Load<Texture2D>("Broken"));
  EXPECT_FALSE(Resources::Load<Texture2D>("Broken"));
  EXPECT_EQ(ErrorCount(), before + 1) << "reported once";
  const std::string& last = Log::records().back().text;
  EXPECT_NE(last.find("Broken.png"), std::string::npos) << last;
  EXPECT_EQ(std::filesystem::file_size(brokenPath), broken.size()) << "left as it was";
  Resources::SetRoot(saved);
}

/*
 * Drives ImageConversion::LoadImage with images built in memory and checks both its return value
 * and what it leaves in the texture. Accepted images must resize a 2 x 2 texture to the size held
 * in the bytes, while refused ones must give a reason and leave a marked pixel in place. The table
 * tests run their cases through one loop, with SCOPED_TRACE naming the case that failed. World is
 * declared first in each test, so it outlives the textures made after it.
 */
#include "engine/render/image_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "support/test_images.h"

using namespace engine;
using testing_support::EncodeJpeg;
using testing_support::EncodePng;
using testing_support::PngHeaderOnly;

namespace {

// Both decoders: size and colour come through (JPEG within its loss), bottom row first.
TEST(ImageConversion, LoadsPngAndJpegIntoTheTextureAtTheirSize) {
  World world;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int w, h;
    Color32 colour;
    // Largest difference allowed in red, green and blue; alpha is compared exactly.
    int tolerance;
  };
  const std::vector<Case> cases = {
      {"png", EncodePng(3, 2, 200, 40, 10, 128), 3, 2, Color32(200, 40, 10, 128), 0},
      {"jpeg", EncodeJpeg(17, 9, 30, 160, 220), 17, 9, Color32(30, 160, 220, 255), 4},
      {"progressive jpeg", EncodeJpeg(16, 16, 250, 250, 0, true), 16, 16, Color32(250, 250, 0, 255), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case is 2 pixels wide, so the width check fails unless the load really resized the
    // texture.
    Ref<Texture2D> texture = Texture2D::New(2, 2);
    std::string error;
    ASSERT_TRUE(ImageConversion::LoadImage(texture, c.bytes, false, &error)) << error;
    EXPECT_EQ(texture->width(), c.w);
    EXPECT_EQ(texture->height(), c.h);
    const std::vector<Color32> px = texture->GetPixels32();
    ASSERT_EQ(px.size(), static_cast<size_t>(c.w * c.h));
    // The first and last pixels are opposite corners, so a decode that filled only part of the
    // picture is noticed.
    for (const Color32& p : {px.front(), px.back()}) {
      EXPECT_NEAR(p.r, c.colour.r, c.tolerance);
      EXPECT_NEAR(p.g, c.colour.g, c.tolerance);
      EXPECT_NEAR(p.b, c.colour.b, c.tolerance);
      EXPECT_EQ(p.a, c.colour.a);
    }
    EXPECT_TRUE(texture->isReadable());
  }
}

// Anything that is not a whole image within the caps is refused whole: the texture keeps
// its size and pixels, and the reason is given.
TEST(ImageConversion, RefusesBadOrOversizedImagesAndLeavesTheTextureAlone) {
  World world;
  std::vector<uint8_t> png = EncodePng(4, 4, 1, 2, 3);
  std::vector<uint8_t> jpeg = EncodeJpeg(16, 16, 1, 2, 3);
  std::vector<uint8_t> wideJpeg = jpeg, manyPixelsJpeg = jpeg;
  // Each patched copy breaks one cap only. 8193 is one past the longest side, while 8192 x 4097
  // has allowed sides but 33,562,624 pixels, above 32 x 1024 x 1024 = 33,554,432.
  testing_support::PatchJpegSize(wideJpeg, 8193, 16);
  testing_support::PatchJpegSize(manyPixelsJpeg, 8192, 4097);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // Matched with find, so only this part of the message is fixed.
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "neither a PNG nor a JPEG"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a PNG nor a JPEG"},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "neither a PNG nor a JPEG"},
      {"truncated png", std::vector<uint8_t>(png.begin(), png.end() - 20), ""},
      {"truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)), ""},
      {"png wider than 8192", PngHeaderOnly(8193, 1), "larger than 8192 x 8192"},
      {"png over 32 M pixels", PngHeaderOnly(8192, 4097), "too many pixels"},
      {"jpeg wider than 8192", wideJpeg, "larger than 8192 x 8192"},
      {"jpeg over 32 M pixels", manyPixelsJpeg, "too many pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<Texture2D> texture = Texture2D::New(2, 2);
    // The red pixel marks the old contents, which tells an untouched texture from one that was
    // cleared or partly overwritten.
    texture->SetPixel(0, 0, Color(1, 0, 0, 1));
    std::string error;
    EXPECT_FALSE(ImageConversion::LoadImage(texture, c.bytes, false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->GetPixel(0, 0), Color(1, 0, 0, 1));
  }
}

TEST(ImageConversion, MarkNonReadableDropsTheCpuCopyAfterLoading) {
  World world;
  Ref<Texture2D> texture = Texture2D::New(2, 2);
  ASSERT_TRUE(ImageConversion::LoadImage(texture, EncodePng(5, 5, 9, 9, 9), true));
  // The size still answers once the pixels can no longer be read.
  EXPECT_EQ(texture->width(), 5);
  EXPECT_FALSE(texture->isReadable());
}

}  // namespace

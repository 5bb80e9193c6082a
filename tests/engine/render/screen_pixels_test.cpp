// The screen's back buffer, reading it into a texture, PNG encoding and screen capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/render/back_buffer.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/image_conversion.h"
#include "engine/render/png_file.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture.h"
#include "engine/io/temp_dir.h"
#include "support/png_read_back.h"

using namespace engine;
using testing_support::ReadPngBack;

namespace {

// Counts errors since the log was last cleared, so a test clears the log before the calls it wants
// to measure.
size_t ErrorCount() {
  return static_cast<size_t>(std::count_if(Log::records().begin(), Log::records().end(),
                                           [](const LogRecord& r) { return r.type == LogType::Error; }));
}

// Every pixel differs from its neighbours, so a flip or a shift shows.
Color32 Pattern(int x, int y) {
  // Pixel (1, 2) gives red 8, green 25, blue 3 and alpha 254. Alpha varies as well, so a lost
  // alpha channel is noticed. At the small sizes used here no value wraps past 255.
  return Color32(static_cast<uint8_t>(x * 7 + 1), static_cast<uint8_t>(y * 11 + 3), static_cast<uint8_t>(x ^ y),
                 static_cast<uint8_t>(255 - x));
}

TEST(BackBuffer, FollowsTheScreenSizeAndRefusesAHugeScreenBeforeMakingOne) {
  World world;
  Display::main().SetRenderingResolution(8, 4);
  BackBuffer* buffer = BackBuffer::Current();
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->width(), 8);
  // While the size stays the same, asking again returns the same contents, so the written pixel is
  // still there.
  buffer->SetPixel(1, 1, Color32(9, 9, 9, 9));
  EXPECT_EQ(BackBuffer::Current()->GetPixel(1, 1), Color32(9, 9, 9, 9));
  Display::main().SetRenderingResolution(5, 3);
  buffer = BackBuffer::Current();
  // Packs both sides into one number: 5 wide and 3 high gives 53.
  EXPECT_EQ(buffer->width() * 10 + buffer->height(), 53);
  EXPECT_EQ(buffer->GetPixel(1, 1), Color32(0, 0, 0, 255));  // remade
  // 8193 is one past the limit of 8192, tried on each side alone. The total pixel count is tiny,
  // so the limit has to apply per side.
  for (auto [w, h] : {std::pair{8193, 1}, std::pair{1, 8193}}) {
    Display::main().SetRenderingResolution(w, h);
    std::string error;
    EXPECT_EQ(BackBuffer::Current(&error), nullptr);
    EXPECT_NE(error.find("8192"), std::string::npos) << error;
  }
}

// A camera drawing to the screen paints its viewport with its clear colour; one with a
// target texture, or one that clears depth only, leaves the screen alone.
TEST(BackBuffer, ACameraClearOfTheScreenPaintsItsViewport) {
  World world;
  Display::main().SetRenderingResolution(10, 4);
  // An unusual colour, so pixels that no camera painted can be told from a cleared or remade
  // buffer.
  BackBuffer::Current()->Fill(Color32(1, 2, 3, 4));
  auto right = GameObject::Create("Right")->AddComponent<Camera>();
  right->set_clearFlags(CameraClearFlags::SolidColor);
  right->set_backgroundColor(Color(1, 0, 0, 1));
  // The right half of a screen 10 wide, which is x from 5 to 9.
  right->set_rect(Rect(0.5f, 0, 0.5f, 1));
  auto depthOnly = GameObject::Create("Depth")->AddComponent<Camera>();
  depthOnly->set_clearFlags(CameraClearFlags::Depth);
  // Green must not appear anywhere: this camera has a background colour, but its flags tell it not
  // to use it.
  depthOnly->set_backgroundColor(Color(0, 1, 0, 1));
  world.Step();
  const BackBuffer& b = *BackBuffer::Current();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(b.GetPixel(x, y), x < 5 ? Color32(1, 2, 3, 4) : Color32(255, 0, 0, 255)) << x << "," << y;
}

TEST(Texture2DReadPixels, CopiesTheScreenRectangleAndLogsWhatFallsOutside) {
  World world;
  Display::main().SetRenderingResolution(6, 5);
  BackBuffer& b = *BackBuffer::Current();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) b.SetPixel(x, y, Pattern(x, y));
  struct Case {
    const char* name;
    Rect source;
    int destX, destY;
    bool error;
  };
  // Where only part fits, that part is still copied. Below the screen, rows -2 to 0 are asked for
  // and only row 0 exists, landing in texture row 2. Past the top, three rows start at row 4 and
  // only the first fits. With destination -1, -1, texture pixel (0, 0) receives screen pixel (2,
  // 2).
  const std::vector<Case> cases = {
      {"whole screen", Rect(0, 0, 6, 5), 0, 0, false},
      {"inner part moved", Rect(2, 1, 3, 2), 1, 2, false},
      {"past the screen's right", Rect(4, 0, 4, 2), 0, 0, true},
      {"below the screen", Rect(0, -2, 3, 3), 0, 0, true},
      {"past the texture's top", Rect(0, 0, 2, 3), 0, 4, true},
      {"negative destination", Rect(1, 1, 3, 3), -1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    // A new texture for each case, so pixels that were not copied read as transparent black and
    // nothing carries over.
    Texture2D t(6, 5, TextureFormat::RGBA32, false);
    t.ReadPixels(c.source, c.destX, c.destY);
    // One error per call, however many pixels fall outside.
    EXPECT_EQ(ErrorCount(), c.error ? 1u : 0u);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        // Works backwards from the texture to the screen pixel that should be there. In the moved
        // case, texture (1, 2) maps to 1 - 1 + 2 = 2 and 2 - 2 + 1 = 1.
        const int sx = x - c.destX + static_cast<int>(c.source.x()), sy = y - c.destY + static_cast<int>(c.source.y());
        // The pixel must lie in the requested rectangle and also on the 6 by 5 screen; the loop
        // itself covers the texture's edges.
        const bool inside = sx >= static_cast<int>(c.source.x()) && sx < static_cast<int>(c.source.xMax()) &&
                            sy >= static_cast<int>(c.source.y()) && sy < static_cast<int>(c.source.yMax()) && sx >= 0 &&
                            sy >= 0 && sx < 6 && sy < 5;
        ASSERT_EQ(Color32(t.GetPixel(x, y)), inside ? Pattern(sx, sy) : Color32(0, 0, 0, 0)) << x << "," << y;
      }
  }
}

// RGB24 is colour type 2 and RGBA32 type 6, 8 bits deep; the texture's bottom row is the
// PNG's last, and every value comes back.
TEST(ImageConversionEncode, WritesTheTextureTopRowFirstInItsColourType) {
  World world;
  struct Case {
    TextureFormat format;
    int colourType;
    int channels;
  };
  for (const Case& c : {Case{TextureFormat::RGB24, PNG_COLOR_TYPE_RGB, 3}, Case{TextureFormat::RGBA32, PNG_COLOR_TYPE_RGBA, 4}}) {
    SCOPED_TRACE(c.channels);
    Texture2D t(7, 3, c.format, false);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) t.SetPixel(x, y, Color(Pattern(x, y)));
    const auto back = ReadPngBack(ImageConversion::EncodeToPNG(t));
    ASSERT_EQ(back.error, "");
    EXPECT_EQ(back.width * 10 + back.height, 73);
    EXPECT_EQ(back.bitDepth, 8);
    EXPECT_EQ(back.colourType, c.colourType);
    // Stops here on a mismatch, because the pixel offsets below are computed from the expected
    // channel count.
    ASSERT_EQ(back.channels, c.channels);
    for (int row = 0; row < 3; ++row)
      for (int x = 0; x < 7; ++x) {
        // Rows are packed one after another from the top. Row 1, x 2 with 4 channels starts at
        // byte (7 + 2) * 4 = 36.
        const uint8_t* p = &back.topFirst[(static_cast<size_t>(row) * 7 + static_cast<size_t>(x)) * static_cast<size_t>(c.channels)];
        // Texture rows count from the bottom, so PNG row 0 is texture row 2.
        const Color32 want = Pattern(x, 2 - row);
        // Without an alpha channel both sides use 255, which leaves only the colours to compare.
        ASSERT_EQ(Color32(p[0], p[1], p[2], c.channels == 4 ? p[3] : 255),
                  Color32(want.r, want.g, want.b, c.channels == 4 ? want.a : 255))
            << x << "," << row;
      }
  }
  Texture2D sealed(2, 2);
  // The second argument gives up the readable pixels, so there is nothing left to encode and the
  // call throws.
  sealed.Apply(false, true);
  EXPECT_THROW(ImageConversion::EncodeToPNG(sealed), InvalidOperationException);
}

// Names stay inside the data folder: rooted names and ".." parts are refused.
TEST(ScreenCapture, ResolvesNamesOnlyInsideTheFolder) {
  // Only a whole ".." part is refused, so "..shot.png" passes. "a/.." and "sub/" would stay inside
  // the folder but name no file.
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"shot.png", true},       {"sub/shot.png", true},  {"..shot.png", true}, {"a/./b.png", true},
               {"", false},              {"/tmp/shot.png", false}, {"../shot.png", false}, {"a/../../b.png", false},
               {"a/..", false},          {"sub/", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The start value shows that a refused name leaves the output path untouched.
    std::string path = "unchanged", error;
    EXPECT_EQ(ScreenCapture::ResolveInside("/data", c.name, &path, &error), c.ok) << error;
    // An accepted name is appended as written: "a/./b.png" keeps its dot part.
    EXPECT_EQ(path, c.ok ? "/data/" + std::string(c.name) : "unchanged");
    EXPECT_EQ(error.empty(), c.ok);
  }
}

// The file appears once the frame has rendered, holds the screen as RGB, and a refused
// name writes nothing anywhere.
TEST(ScreenCapture, WritesTheScreenAtTheFramesEndInsideTheDataFolder) {
  World world;
  test::TempDir dir;
  ApplicationConfig config;
  config.persistentDataPath = dir.str();
  Application::Configure(config);
  Display::main().SetRenderingResolution(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) BackBuffer::Current()->SetPixel(x, y, Pattern(x, y));
  Log::Clear();
  // The same name asked for twice in a frame is kept as one pending capture. The escaping name and
  // the call with 2 are refused at once, giving two errors and one pending.
  ScreenCapture::CaptureScreenshot("shot.png");
  ScreenCapture::CaptureScreenshot("shot.png");
  ScreenCapture::CaptureScreenshot("../escape.png");
  ScreenCapture::CaptureScreenshot("big.png", 2);
  EXPECT_EQ(ErrorCount(), 2u);
  EXPECT_EQ(ScreenCapture::pendingCount(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
  // The world has no camera, so nothing clears the pattern before the capture reads it.
  world.Step();
  EXPECT_EQ(ScreenCapture::pendingCount(), 0u);
  const std::string bytes = test::ReadBytes(dir / "shot.png");
  const auto back = ReadPngBack(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.colourType, PNG_COLOR_TYPE_RGB);
  // The first PNG pixel is the screen's top left, which is row 2 of 3.
  EXPECT_EQ(back.topFirst[0], Pattern(0, 2).r);
  EXPECT_EQ(back.topFirst[1], Pattern(0, 2).g);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.str()).parent_path() / "escape.png"));
  // Exactly one entry in the folder, so the refused "big.png" left no file either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.str()), std::filesystem::directory_iterator()), 1);
  // The configuration is process-wide and names this test's temporary folder, so it must not
  // remain for later tests.
  Application::Reset();
}

}  // namespace

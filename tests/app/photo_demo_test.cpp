// The shipped photo demo through the runner: the HUD buttons write the photo and a
// screenshot named by the fixed clock into the --data folder, and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/io/temp_dir.h"
#include "support/png_read_back.h"

namespace {

const std::string kSource = GAME_SOURCE_DIR;

TEST(PhotoDemo, ThePhotoAndScreenshotButtonsWriteIntoTheDataFolder) {
  engine::test::TempDir data;
  // The fixed clock makes the screenshot's file name predictable.
  const std::vector<std::string> args = {"--data", data.str(), "--scene", "Level1", "--input",
                                         kSource + "/data/input/photo_demo.txt", "--clock", "2026-12-27 17:05:00",
                                         "--seconds", "2"};
  std::ostringstream out, err;
  ASSERT_EQ(app::RunPlay(args, out, err), 0) << err.str();
  EXPECT_EQ(out.str().find("error:"), std::string::npos) << out.str();
  std::set<std::string> pictures;
  for (auto& e : std::filesystem::directory_iterator(data.str()))
    if (e.path().extension() == ".png") pictures.insert(e.path().filename().string());
  // Comparing whole sets fails on a missing picture and on an extra one. The name holds month, day
  // and year, and its time is one second past the 17:05:00 start because the clock moves on with
  // the run.
  EXPECT_EQ(pictures, (std::set<std::string>{"Photo.png", "Screenshot_12-27-2026_17-05-01.png"}));
  for (const std::string& name : pictures) {
    SCOPED_TRACE(name);
    const std::string text = engine::test::ReadBytes(data / name);
    const auto back = testing_support::ReadPngBack(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(back.error, "");
    // Packs both sizes into one number, 19201080 for 1920 by 1080, so a single check covers width
    // and height; this is unambiguous while the height stays below 10000.
    EXPECT_EQ(back.width * 10000 + back.height, 1920 * 10000 + 1080);
    EXPECT_EQ(back.colourType, PNG_COLOR_TYPE_RGB);
  }
}

}  // namespace

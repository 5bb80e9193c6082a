/*
 * Plays the game twice on one data folder: the first run earns points by completing a level, the
 * second spends them in the menu and loads a level. Whatever passes between the runs goes through
 * that folder, so their order matters.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/io/temp_dir.h"

namespace {

const std::string kSource = GAME_SOURCE_DIR;

// Uses EXPECT because gtest's ASSERT macros need a void function; after a failure the output is
// still returned for the caller's checks.
std::string Play(std::vector<std::string> args, const engine::test::TempDir& data) {
  args.insert(args.begin(), {"--data", data.str()});
  std::ostringstream out, err;
  EXPECT_EQ(app::RunPlay(args, out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  return out.str();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(UnlockDemo, TheMenuSpendsThePointsOfACompletedLevelAndTheLevelSeesTheSwitches) {
  engine::test::TempDir data;
  const std::string first = Play({"--scene", "CompletionDemo", "--input", kSource + "/data/input/completion_demo.txt",
                                  "--seconds", "1", "--show", "UnlockProgress:UnlockProgress.total"},
                                 data);
  EXPECT_TRUE(Has(first, "show UnlockProgress:UnlockProgress.total = 450")) << first;
  EXPECT_TRUE(Has(first, "Steam achievement ACH_MODES_2_TO_5 unlocked")) << first;

  // This run names no --scene. The balance falls from 450 to 60, so the script's purchases cost
  // 390 points.
  const std::string second =
      Play({"--input", kSource + "/data/input/unlock_shop_demo.txt", "--seconds", "4", "--show",
            "UnlockSwitches:UnlockSwitches.switchOne", "--show", "UnlockSwitches:UnlockSwitches.switchThree"},
           data);
  EXPECT_TRUE(Has(second, "info: Points: 450 (Unlocks)")) << second;
  EXPECT_TRUE(Has(second, "info: Points: 60 (Unlocks)")) << second;
  EXPECT_TRUE(Has(second, "scene loaded: Level1")) << second;
  EXPECT_TRUE(Has(second, "show UnlockSwitches:UnlockSwitches.switchOne = true")) << second;
  EXPECT_TRUE(Has(second, "show UnlockSwitches:UnlockSwitches.switchThree = true")) << second;
}

}  // namespace

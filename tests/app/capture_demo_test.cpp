// The shipped capture demo through the runner: the killer the microphone draws catches
// the player, who dies once and respawns at the start.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/io/temp_dir.h"

namespace {

const std::string kSource = GAME_SOURCE_DIR;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CaptureDemo, TheKillerCatchesThePlayerWhoRespawnsWithOneDeath) {
  engine::test::TempDir data;
  // The shows print at 14 s and again when the run ends at 22 s, so one run gives a reading during
  // the capture and one after the respawn.
  const std::vector<std::string> args = {
      "--data", data.str(), "--scene", "Level1", "--input", kSource + "/data/input/capture_demo.txt",
      "--seconds", "22", "--show-at", "14", "--show", "Round:RoundRandomizer.catchCount",
      "--show", "Player:PlayerCaptureHandler.frozen", "--show", "Player.position"};
  std::ostringstream out, err;
  ASSERT_EQ(app::RunPlay(args, out, err), 0) << err.str();
  const std::string text = out.str();
  const size_t caught = text.find("info: The player is caught (Player)");
  const size_t respawned = text.find("info: The player respawns (Player)");
  // Both finds must succeed before the order is compared: npos is the largest size_t, so a missing
  // respawn line would pass the comparison below.
  ASSERT_NE(caught, std::string::npos) << text;
  ASSERT_NE(respawned, std::string::npos);
  EXPECT_LT(caught, respawned);
  EXPECT_TRUE(Has(text, "info: Deaths: 1 (Player)"));
  EXPECT_TRUE(Has(text, "t=14.000] show Player:PlayerCaptureHandler.frozen = true")) << text;
  // The closing newline makes the match exact; without it a count of 10 would pass as 1.
  EXPECT_TRUE(Has(text, "t=22.000] show Round:RoundRandomizer.catchCount = 1\n"));
  EXPECT_TRUE(Has(text, "t=22.000] show Player:PlayerCaptureHandler.frozen = false\n"));
  EXPECT_FALSE(Has(text, "error:")) << text;
}

}  // namespace

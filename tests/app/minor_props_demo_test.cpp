// The shipped minor-props demo through the runner: the hiding switch, the falling prop
// and the occluded radio of the first level.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/io/temp_dir.h"

namespace {

const std::string kSource = GAME_SOURCE_DIR;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(MinorPropsDemo, ThePlayerHidesAndLeavesThenTheFallingPropDrawsTheKillerPastTheMuffledRadio) {
  engine::test::TempDir data;
  // One run is sampled twice: at 2 s, while the player is hidden, and at the end at 7 s, after the
  // player has left and the prop has fallen.
  const std::vector<std::string> args = {
      "--data", data.str(), "--scene", "Level1", "--input", kSource + "/data/input/minor_props_demo.txt",
      "--seconds", "7", "--show-at", "2", "--show", "Player.tag", "--show", "Hiding Switch:TagLayerSwitcher.active",
      "--show", "Falling Prop:FallingNoiseProp.released", "--show", "Killer:KillerAI.hasLastDestination",
      "--show", "Occluded Radio:AudioSource.volume"};
  std::ostringstream out, err;
  ASSERT_EQ(app::RunPlay(args, out, err), 0) << err.str();
  // Both streams are joined so that the error check at the end covers whatever was written to
  // either.
  const std::string log = out.str() + err.str();
  EXPECT_TRUE(Has(log, "t=2.000] show Player.tag = \"PlayerHidden\"\n")) << log;
  EXPECT_TRUE(Has(log, "t=2.000] show Hiding Switch:TagLayerSwitcher.active = true\n"));
  EXPECT_TRUE(Has(log, "t=2.000] show Falling Prop:FallingNoiseProp.released = false\n"));
  // The killer has no destination yet at 2 s, which ties the one found at 7 s to what happened in
  // between.
  EXPECT_TRUE(Has(log, "t=2.000] show Killer:KillerAI.hasLastDestination = false\n"));
  EXPECT_TRUE(Has(log, "t=7.000] show Player.tag = \"Player\"\n"));
  EXPECT_TRUE(Has(log, "t=7.000] show Hiding Switch:TagLayerSwitcher.active = false\n"));
  EXPECT_TRUE(Has(log, "t=7.000] show Falling Prop:FallingNoiseProp.released = true\n"));
  EXPECT_TRUE(Has(log, "t=7.000] show Killer:KillerAI.hasLastDestination = true\n"));
  // No newline closes this text, so it matches a prefix: 0.12 and 0.125 both pass, 0.13 does not.
  EXPECT_TRUE(Has(log, "t=7.000] show Occluded Radio:AudioSource.volume = 0.12"));
  EXPECT_FALSE(Has(log, "error:")) << log;
}

}  // namespace

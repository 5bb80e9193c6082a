// The shipped knock-out demo through the runner: the raycast tool knocks out the killer
// the player's noise drew near, the attack it had begun never strikes, and the player
// carries a body part.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/io/temp_dir.h"

namespace {

const std::string kSource = GAME_SOURCE_DIR;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(KnockOutDemo, TheShotKnocksTheKillerOutAndAPartIsCarried) {
  engine::test::TempDir data;
  const std::vector<std::string> args = {
      "--data", data.str(), "--scene", "Level1", "--input", kSource + "/data/input/knockout_demo.txt",
      "--seconds", "9", "--show-at", "6.7", "--show", "Killer:KillerAI.knockedOut",
      "--show", "Raycast Tool:RaycastToolItem.ready", "--show", "/Hands:PlayerHands.carried",
      "--show", "Killer:RigidbodyMouseDrag.dragHeld"};
  std::ostringstream out, err;
  ASSERT_EQ(app::RunPlay(args, out, err), 0) << err.str();
  const std::string text = out.str();
  // Reloaded by the ammunition before the shot, and the killer still up.
  EXPECT_TRUE(Has(text, "t=6.700] show Raycast Tool:RaycastToolItem.ready = true\n")) << text;
  EXPECT_TRUE(Has(text, "t=6.700] show Killer:KillerAI.knockedOut = false\n"));
  EXPECT_TRUE(Has(text, "t=9.000] show Killer:KillerAI.knockedOut = true\n"));
  EXPECT_TRUE(Has(text, "t=9.000] show /Hands:PlayerHands.carried = \"Legs Part\"\n"));
  EXPECT_TRUE(Has(text, "t=9.000] show Killer:RigidbodyMouseDrag.dragHeld = true\n"));
  EXPECT_FALSE(Has(text, "The killer strikes the player"));
  EXPECT_FALSE(Has(text, "error:")) << text;
}

}  // namespace

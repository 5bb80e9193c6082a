// The shipped keywords demo through the runner: the spoken keyword sends the killer to
// investigate the player's position and shows its caption.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/io/temp_dir.h"

namespace {

const std::string kSource = GAME_SOURCE_DIR;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(KeywordsDemo, TheSpokenKeywordSendsTheKillerToThePlayerAndShowsTheCaption) {
  engine::test::TempDir data;
  const std::vector<std::string> args = {
      "--data", data.str(), "--scene", "Level1", "--input", kSource + "/data/input/keywords_demo.txt",
      "--seconds", "2", "--show-at", "0.9", "--show", "Killer:KillerInvestigateState.enabled",
      "--show", "Killer:KillerAI.lastDestination", "--show", "Player.position",
      "--show", "Keyword Listener/Caption:Text.text"};
  std::ostringstream out, err;
  ASSERT_EQ(app::RunPlay(args, out, err), 0) << err.str();
  const std::string text = out.str();
  EXPECT_TRUE(Has(text, "t=0.900] show Killer:KillerInvestigateState.enabled = false")) << text;
  EXPECT_TRUE(Has(text, "t=2.000] show Killer:KillerInvestigateState.enabled = true")) << text;
  EXPECT_TRUE(Has(text, "t=2.000] show Keyword Listener/Caption:Text.text = \"He is coming.\"")) << text;
  // The player stands still: the killer's destination is where the player stands.
  const size_t at = text.find("t=2.000] show Player.position = ");
  ASSERT_NE(at, std::string::npos);
  const std::string position = text.substr(at + 32, text.find('\n', at) - at - 32);
  EXPECT_TRUE(Has(text, "t=2.000] show Killer:KillerAI.lastDestination = " + position)) << text;
  EXPECT_FALSE(Has(text, "error:")) << text;
}

}  // namespace

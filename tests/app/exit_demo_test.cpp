// The exit demo through the runner: using the exit records the mode's points and loads
// the next scene, with nothing logged as a problem.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/runner.h"
#include "engine/io/temp_dir.h"

namespace {

const std::string kSource = GAME_SOURCE_DIR;

TEST(ExitDemo, UsingTheExitRecordsTheModeAndLoadsTheNextScene) {
  engine::test::TempDir data;
  std::ostringstream out, err;
  ASSERT_EQ(app::RunPlay({"--data", data.str(), "--scene", "ExitDemo", "--input",
                          kSource + "/data/input/exit_demo.txt", "--seconds", "4"},
                         out, err),
            0)
      << err.str();
  const std::string log = out.str();
  EXPECT_NE(log.find("Steam achievement ACH_MODES_2_TO_5 unlocked"), std::string::npos) << log;
  EXPECT_NE(log.find("scene loaded: MainMenu"), std::string::npos) << log;
  EXPECT_NE(log.find("info: Points: 60 (Unlocks)"), std::string::npos) << log;
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;
  EXPECT_EQ(log.find("warning:"), std::string::npos) << log;
}

}  // namespace

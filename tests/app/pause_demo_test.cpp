// The shipped pause demo through the runner: the pause key works on the platform the
// run names, and only there.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/io/temp_dir.h"

namespace {

const std::string kSource = GAME_SOURCE_DIR;

// Returns both streams as one text, because a refused option reports on the error stream and a
// played run on the other. Each call makes its own data folder, so no run reads what an earlier
// one saved.
std::string RunDemo(const std::vector<std::string>& extra, int* code) {
  engine::test::TempDir data;
  std::vector<std::string> args = {"--data", data.str(), "--scene", "Level1", "--input",
                                   kSource + "/data/input/pause_demo.txt", "--seconds", "3", "--show-at", "1.5",
                                   "--show", "@Settings.timeScale", "--show", "Hud Panels/Panel 14 Pause.activeSelf"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::ostringstream out, err;
  *code = app::RunPlay(args, out, err);
  return out.str() + err.str();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(PauseDemo, EscapePausesOnWindowsUntilTheResumeButtonAndDoesNothingElsewhere) {
  int code = -1;
  const std::string windows = RunDemo({"--platform", "WindowsPlayer"}, &code);
  EXPECT_EQ(code, 0);
  // The time scale is 0 here, yet the run still reaches its 3 s mark: the logged time goes on
  // during a pause.
  EXPECT_TRUE(Has(windows, "t=1.500] show @Settings.timeScale = 0\n")) << windows;
  EXPECT_TRUE(Has(windows, "t=1.500] show Hud Panels/Panel 14 Pause.activeSelf = true\n"));
  EXPECT_TRUE(Has(windows, "t=3.000] show @Settings.timeScale = 1\n"));
  EXPECT_TRUE(Has(windows, "t=3.000] show Hud Panels/Panel 14 Pause.activeSelf = false\n"));
  EXPECT_FALSE(Has(windows, "error:")) << windows;

  // With no platform named the same key press leaves the scale at 1 and the panel hidden.
  const std::string other = RunDemo({}, &code);
  EXPECT_TRUE(Has(other, "t=1.500] show @Settings.timeScale = 1\n")) << other;
  EXPECT_TRUE(Has(other, "t=1.500] show Hud Panels/Panel 14 Pause.activeSelf = false\n"));

  // An unknown platform name ends in exit code 2 with a message.
  const std::string bad = RunDemo({"--platform", "Amiga"}, &code);
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(Has(bad, "play: --platform Amiga: expected a platform name")) << bad;
}

}  // namespace

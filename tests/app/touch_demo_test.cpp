// The touch demo as the README runs it: two fingers on the player's touch controls, then
// on the rig that drives the virtual input layer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/io/temp_dir.h"
#include "support/shown_values.h"

namespace {

const std::string kSource = GAME_SOURCE_DIR;

using testing_support::Shown;
using testing_support::Vec;

int Lines(const std::string& out, const std::string& text) {
  int n = 0;
  for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
  return n;
}

TEST(TouchDemo, TheJoystickWalksTheLookPadFiresAndTheRigDrivesTheVirtualAxes) {
  engine::test::TempDir data;
  const std::vector<std::string> args = {
      "--data", data.str(), "--scene", "TouchDemo", "--input", kSource + "/data/input/touch_demo.txt",
      "--seconds", "8", "--show-at", "0.5", "--show-at", "2.5", "--show-at", "6.2", "--show-at", "7.4",
      "--show", "Player.position", "--show", "TouchDemo:DemoTouchRig.stick",
      "--show", "TouchDemo:DemoTouchRig.padHorizontal", "--show", "TouchDemo:DemoTouchRig.padVertical",
      "--show", "TouchDemo:DemoTouchRig.slider", "--show", "ShotCounter:TouchShotCounter.shots"};
  std::ostringstream out, err;
  ASSERT_EQ(app::RunPlay(args, out, err), 0) << err.str();
  const std::string o = out.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(o.find("error"), std::string::npos) << o;
  EXPECT_EQ(o.find("warning"), std::string::npos) << o;

  // The joystick pushed up walks the player forward (+z); released, it stops.
  const std::vector<float> before = Vec(Shown(o, "t=0.500]", "Player.position"));
  const std::vector<float> walked = Vec(Shown(o, "t=2.500]", "Player.position"));
  const std::vector<float> after = Vec(Shown(o, "t=8.000]", "Player.position"));
  ASSERT_EQ(walked.size(), 3u) << o;
  ASSERT_EQ(after.size(), 3u) << o;
  EXPECT_GT(walked[2] - before[2], 8.0f) << o;
  EXPECT_NEAR(walked[0], before[0], 0.01f);
  EXPECT_NEAR(after[2], walked[2], 0.5f);

  // The look pad held from 0.8 s to 3.6 s: the magazine, then the empty click; the tap
  // on the action pad reloads it.
  EXPECT_EQ(Lines(o, "info: Shot fired (ShotCounter)"), 15) << o;
  EXPECT_EQ(Lines(o, "info: Click: the magazine is empty (ShotCounter)"), 2) << o;
  EXPECT_EQ(Lines(o, "info: Reloading (ShotCounter)"), 1) << o;
  EXPECT_EQ(Lines(o, "info: Reloaded (ShotCounter)"), 1) << o;
  EXPECT_EQ(Shown(o, "t=8.000]", "ShotCounter:TouchShotCounter.shots"), "15");

  // The rig: the drag stick at 1 while held, 0 after; the pad's direction; the slider.
  EXPECT_EQ(Shown(o, "t=6.200]", "TouchDemo:DemoTouchRig.stick"), "1") << o;
  EXPECT_EQ(Shown(o, "t=8.000]", "TouchDemo:DemoTouchRig.stick"), "0") << o;
  EXPECT_EQ(Shown(o, "t=7.400]", "TouchDemo:DemoTouchRig.padHorizontal"), "0.6") << o;
  EXPECT_EQ(Shown(o, "t=7.400]", "TouchDemo:DemoTouchRig.padVertical"), "0.8") << o;
  EXPECT_EQ(Shown(o, "t=8.000]", "TouchDemo:DemoTouchRig.slider"), "1") << o;
}

}  // namespace

// The tools demo as the README runs it: the crate carried up the slope and dropped, the
// focus punch on the player's view, and the orbit camera's zoom.
#include <gtest/gtest.h>

#include <cmath>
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

// The slope's surface rises 15 degrees from height 0 at x = 2.
float SlopeHeight(float x) { return (x - 2.0f) * std::tan(15.0f * 3.14159265f / 180.0f); }

TEST(ToolsDemo, TheCrateIsCarriedUpTheSlopeAndDroppedAndTheFocusPunchesTheView) {
  engine::test::TempDir data;
  const std::vector<std::string> args = {
      "--data", data.str(), "--scene", "ToolsDemo", "--input", kSource + "/data/input/tools_demo.txt",
      "--seconds", "12", "--show-at", "6", "--show-at", "8.5", "--show-at", "9.6", "--show-at", "11",
      "--show", "Crate.position", "--show", "Player.position",
      "--show", "Player/Head/Camera:RigidbodyMouseDrag.dragging",
      "--show", "Player:FirstPersonMotor.walkSpeed",
      "--show", "Player/Head/Camera:Camera.fieldOfView",
      "--show", "Player:FirstPersonCameraMotion.enabled",
      "--show", "Orbit Camera:Camera.fieldOfView"};
  std::ostringstream out, err;
  ASSERT_EQ(app::RunPlay(args, out, err), 0) << err.str();
  const std::string o = out.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(o.find("error"), std::string::npos) << o;

  // Carried: lifted off the slope, ahead of the player who walks slowly up it.
  EXPECT_EQ(Shown(o, "t=6.000]", "Player/Head/Camera:RigidbodyMouseDrag.dragging"), "true") << o;
  EXPECT_EQ(Shown(o, "t=6.000]", "Player:FirstPersonMotor.walkSpeed"), "2") << o;
  const std::vector<float> player = Vec(Shown(o, "t=6.000]", "Player.position"));
  const std::vector<float> carried = Vec(Shown(o, "t=6.000]", "Crate.position"));
  ASSERT_EQ(player.size(), 3u) << o;
  ASSERT_EQ(carried.size(), 3u) << o;
  EXPECT_GT(player[0], 6.0f);                      // well up the slope
  EXPECT_NEAR(carried[2] - player[2], 1.5f, 0.3f);  // the drag distance ahead
  EXPECT_GT(carried[1] - SlopeHeight(carried[0]), 0.6f);  // the half-size crate hangs clear of it

  // Dropped: at rest on the slope from 8.5 s on, the walk speed back.
  EXPECT_EQ(Shown(o, "t=8.500]", "Player/Head/Camera:RigidbodyMouseDrag.dragging"), "false") << o;
  EXPECT_EQ(Shown(o, "t=8.500]", "Player:FirstPersonMotor.walkSpeed"), "6") << o;
  const std::vector<float> dropped = Vec(Shown(o, "t=8.500]", "Crate.position"));
  ASSERT_EQ(dropped.size(), 3u);
  EXPECT_NEAR(dropped[1] - SlopeHeight(dropped[0]), 0.25f, 0.05f);  // lying on the slope
  EXPECT_EQ(Shown(o, "t=12.000]", "Crate.position"), Shown(o, "t=8.500]", "Crate.position"));

  // The focus at 9 s: the view narrows towards 25, the controller stays off, 60 at the end.
  EXPECT_LT(std::stof(Shown(o, "t=9.600]", "Player/Head/Camera:Camera.fieldOfView")), 30.0f) << o;
  EXPECT_EQ(Shown(o, "t=12.000]", "Player:FirstPersonCameraMotion.enabled"), "false") << o;
  EXPECT_EQ(Shown(o, "t=12.000]", "Player/Head/Camera:Camera.fieldOfView"), "60") << o;

  // The orbit camera's zoom: within its limits while the right button is held.
  EXPECT_EQ(Shown(o, "t=11.000]", "Orbit Camera:Camera.fieldOfView"), "10") << o;
  EXPECT_EQ(Shown(o, "t=12.000]", "Orbit Camera:Camera.fieldOfView"), "60") << o;
}

}  // namespace

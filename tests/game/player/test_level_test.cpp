/*
 * Loads the test level from the game's data and plays a recorded input script through it for ten
 * seconds, as one run of the real motor. The loop samples the player after each step and keeps the
 * peaks, because running and jumping happen at different moments. The checks after the loop
 * compare those peaks and the final position with what the level demands. The scene has to be
 * loaded before the script is started, since the script only supplies keys for the player found in
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "game/player/first_person_motor.h"

using namespace engine;

namespace {

class TestLevelTest : public ::testing::Test {
 protected:
  TestLevelTest() : saved_(Resources::root()), world_(WorldOptions{1.0 / 60.0, 0}) {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  }
  ~TestLevelTest() override { Resources::SetRoot(saved_); }
  std::string saved_;
  World world_;
};

TEST_F(TestLevelTest, TheDemoWalksRunsJumpsAndCrouchesThroughTheLevel) {
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("TestLevel", &error)) << error;
  auto player = GameObject::Find("Player");
  ASSERT_TRUE(player);
  EXPECT_EQ(player->layer(), LayerMask::NameToLayer("Player"));
  EXPECT_EQ(GameObject::Find("TestLevel/LowCeiling")->layer(), LayerMask::NameToLayer("Blocking"));
  auto motor = player->GetComponent<game::FirstPersonMotor>();
  ASSERT_TRUE(motor);
  EXPECT_TRUE(GameObject::Find("Player/Head/Camera"));
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/walk_demo.txt"));

  float topSpeed = 0, topY = 0;
  bool crouchedUnderCeiling = false;
  const float startZ = player->transform()->position().z;
  for (int frame = 0; frame < 60 * 10; ++frame) {
    world_.Step();
    // Only speed along +z is kept, as the course runs that way. A fast fall or a sideways slide
    // does not count as running.
    topSpeed = std::max(topSpeed, motor->controller->velocity().z);
    topY = std::max(topY, player->transform()->position().y);
    // After one second the player must have settled on the floor, before the later parts of the
    // run are judged.
    if (frame == 60) {
      EXPECT_TRUE(motor->grounded);
    }
    const float z = player->transform()->position().z;
    if (z > 8.5f && z < 11.5f && motor->crouched) {
      crouchedUnderCeiling = true;
      EXPECT_FALSE(motor->CanStandUp());
    }
  }
  EXPECT_GT(topSpeed, 10.5f);  // ran
  EXPECT_GT(topY, 2.0f);       // jumped
  EXPECT_GT(player->transform()->position().z, startZ + 15.0f);
  EXPECT_TRUE(motor->grounded);
  EXPECT_EQ(motor->surfaceTag, "Floor");
  // Standing, the player could not go under the low ceiling (its underside is at 1.5,
  // the standing head at 2.08); crouched it passes, and stands again beyond it.
  EXPECT_TRUE(crouchedUnderCeiling);
  EXPECT_GT(player->transform()->position().z, 12.5f);
  EXPECT_FALSE(motor->crouched);
}

}  // namespace

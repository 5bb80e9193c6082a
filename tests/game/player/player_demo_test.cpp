// The player demo as the runner plays it: looks, steps on both floors, the half turn, the
// stun of the drop off the deck and the door.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/player/player_state_fx.h"
#include "game/threats/animator_state_trigger.h"

using namespace engine;

namespace {

// Plays a recorded input script against the demo scene at 60 frames a second and checks the player
// at fixed moments of unscaled time. The checkpoints are absolute times, so a change to the script
// or the scene's layout may need them moved. Surfaces and clips are gathered frame by frame on the
// way and compared at the end.
TEST(PlayerDemoTest, TurnsAboutIsStunnedByTheDropForFivePointTwoSecondsAndOpensTheDoor) {
  const std::string saved = Resources::root();
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  {
    // The inner block ends the world before the resource root is put back, so the scene never runs
    // against another root.
    World world(WorldOptions{1.0 / 60.0, 0});
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("PlayerDemo", &error)) << error;
    auto player = GameObject::Find("Player");
    ASSERT_TRUE(player);
    auto fx = player->GetComponent<game::PlayerStateFx>();
    auto motor = player->GetComponent<game::FirstPersonMotor>();
    auto motion = player->GetComponent<game::FirstPersonCameraMotion>();
    auto door = GameObject::Find("PlayerDemo/Door")->GetComponent<game::AnimatorStateTrigger>();
    InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/player_demo.txt"));

    // The target is an absolute time, not a duration. The slack of 1e-6 keeps rounding in the
    // summed frame times from adding a frame.
    auto until = [&](double t) {
      while (Time::unscaledTimeAsDouble() < t - 1e-6) world.Step();
    };
    std::set<std::string> surfaces, clips;
    auto walkTo = [&](double t) {
      while (Time::unscaledTimeAsDouble() < t - 1e-6) {
        world.Step();
        if (motor->grounded) surfaces.insert(motor->surfaceTag);
        if (motion->audioSource->clip()) clips.insert(motion->audioSource->clip()->name());
      }
    };
    until(3.35);
    const float yawBefore = player->transform()->eulerAngles().y;
    walkTo(3.9);
    EXPECT_NEAR(std::fabs(player->transform()->eulerAngles().y - yawBefore), 180.0f, 0.01f);
    walkTo(8.0);
    EXPECT_TRUE(fx->stunned);
    EXPECT_FALSE(motor->enabled());
    EXPECT_FALSE(motion->enabled());
    // A stun of 5.2 s that has begun by 8.0 s is over by 13.2 s.
    walkTo(13.2);
    EXPECT_FALSE(fx->stunned);
    EXPECT_TRUE(motor->enabled());
    walkTo(16.0);
    EXPECT_TRUE(door->open);
    EXPECT_EQ(surfaces, (std::set<std::string>{"Concrete", "Wood"}));
    EXPECT_GE(clips.size(), 4u);  // footsteps of both floors' sets
  }
  Resources::SetRoot(saved);
}

}  // namespace

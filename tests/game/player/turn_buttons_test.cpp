// In the shipped levels the half turn belongs to the two on-screen buttons: Q and E stay
// the action input's keys there.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/math/quaternion.h"

using namespace engine;

namespace {

// Plays both keys first and the button click later, with a check between them, so that a turn can
// be put down to one or the other.
TEST(TurnButtonsTest, TheButtonsTurnThePlayerAboutAndTheKeysDoNot) {
  const std::string saved = Resources::root();
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  for (const char* scene : {"Level1", "Level2", "TestLevel"}) {
    SCOPED_TRACE(scene);
    World world(WorldOptions{1.0 / 60.0, 0});
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow(scene, &error)) << error;
    auto player = GameObject::Find("Player")->transform();
    world.Step(2);
    // Taken after two steps, so that changes made during start-up do not count as a turn.
    const Quaternion start = player->rotation();
    InputService::Current()->PlayScript(ParseInputScript(
        "0.1 key down Q\n0.15 key up Q\n0.2 key down E\n0.25 key up E\n1.0 click TouchTurn/TurnRight\n", scene));
    // 50 frames at 60 per second are about 0.83 s: after both keys are released and before the
    // click at 1.0. The next 40 frames reach 1.5 s, which leaves the half turn about half a second
    // to finish.
    world.Step(50);
    EXPECT_LT(Quaternion::Angle(player->rotation(), start), 1e-3f);
    world.Step(40);
    EXPECT_NEAR(Quaternion::Angle(player->rotation(), start), 180.0f, 0.01f);
  }
  Resources::SetRoot(saved);
}

}  // namespace

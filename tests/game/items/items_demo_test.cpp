// The first level's items with the demo input: the player takes the cup in front of it
// and throws it onto the noisy table, and the killer goes to investigate.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "game/items/item_look_raycast.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/threats/killer_ai.h"
#include "game/threats/killer_state.h"
#include "support/game_data.h"

using namespace engine;

namespace {

class ItemsDemoTest : public ::testing::Test {
 protected:
  World world_{WorldOptions{1.0 / 60.0, 0}};
  testing_support::GameData data_;
};

TEST_F(ItemsDemoTest, TheDemoThrowSendsTheKillerToTheCup) {
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("Level1", &error)) << error;
  auto cup = GameObject::Find("Cup")->GetComponent<game::PickupView1>();
  auto killer = GameObject::Find("Killer")->GetComponent<game::KillerAI>();
  ASSERT_TRUE(cup);
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/items_demo.txt"));

  world_.Step(20);
  EXPECT_EQ(game::ItemLookRaycast::instance->target, cup);  // in the line of sight
  ASSERT_TRUE(world_.RunUntil([&] { return game::PlayerHands::instance->heldPickup == cup; }, 60));
  EXPECT_FALSE(cup->gameObject()->activeSelf());
  ASSERT_TRUE(world_.RunUntil([&] { return cup->gameObject()->activeSelf(); }, 90));
  EXPECT_TRUE(cup->impactArmed);
  ASSERT_TRUE(world_.RunUntil([&] { return !cup->impactArmed; }, 120));  // hit the noisy table
  EXPECT_TRUE(killer->hasLastDestination);
  EXPECT_LT(Vector3::Distance(killer->lastDestination, cup->transform()->position()), 0.5f);
  EXPECT_TRUE(killer->investigateState->enabled());
}

}  // namespace

// The first level's doors with the demo input: the player steps sideways past the
// outlined crate to the front door, sees its prompt and opens it with E.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "game/items/animated_door.h"
#include "game/items/outline_highlight.h"
#include "support/game_data.h"

using namespace engine;

namespace {

class DoorsDemoTest : public ::testing::Test {
 protected:
  World world_{WorldOptions{1.0 / 60.0, 0}};
  testing_support::GameData data_;
};

TEST_F(DoorsDemoTest, ThePlayerPassesTheOutlinedCrateAndOpensTheFrontDoor) {
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("Level1", &error)) << error;
  auto door = GameObject::Find("Front Door")->GetComponent<game::AnimatedDoor>();
  auto locked = GameObject::Find("Locked Door")->GetComponent<game::AnimatedDoor>();
  auto automatic = GameObject::Find("Auto Door")->GetComponent<game::AnimatedDoor>();
  auto crate = GameObject::Find("Outlined Crate");
  auto outline = crate->GetComponent<game::OutlineHighlight>();
  ASSERT_TRUE(door && locked && automatic && outline);
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/doors_demo.txt"));

  world_.Step(2);
  // The crate's mesh, named in scene data, carries its smoothed normals.
  std::vector<Vector3> smoothed;
  crate->GetComponent<MeshFilter>()->sharedMesh()->GetUVs(3, smoothed);
  EXPECT_EQ(smoothed.size(), 24u);
  EXPECT_FALSE(outline->enabled());  // the start is out of its range

  world_.Step(58);  // passing the crate
  EXPECT_TRUE(outline->enabled());
  EXPECT_EQ(crate->GetComponent<Renderer>()->sharedMaterials(),
            (std::vector<Ref<Material>>{outline->maskMaterial, outline->fillMaterial}));

  world_.Step(54);  // at the door, facing it
  EXPECT_TRUE(door->playerInZone);
  EXPECT_TRUE(door->promptRoot->enabled());
  EXPECT_EQ(door->promptText->text(), "Press 'E' to open");
  EXPECT_FALSE(door->isOpen);
  ASSERT_TRUE(world_.RunUntil([&] { return door->isOpen; }, 30));
  EXPECT_FALSE(locked->isOpen);
  EXPECT_TRUE(locked->lock.locked);
  EXPECT_FALSE(automatic->isOpen);
}

}  // namespace

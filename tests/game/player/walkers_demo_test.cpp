// The walkers demo as the runner plays it: the mover pushes the crate along its lane and
// steps off its ledge; the rigid-body walker holds to the lower slope and comes to rest
// at its foot.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "game/player/first_person_mover.h"
#include "game/player/physics_walker.h"

using namespace engine;

namespace {

TEST(WalkersDemoTest, TheMoverPushesTheCrateDownItsLaneAndTheWalkerRestsAtTheFootOfTheSlope) {
  const std::string saved = Resources::root();
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  {
    World world(WorldOptions{1.0 / 60.0, 0});
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("WalkersDemo", &error)) << error;
    auto crate = GameObject::Find("Crate");
    auto mover = GameObject::Find("Mover")->GetComponent<game::FirstPersonMover>();
    auto walker = GameObject::Find("Walker")->GetComponent<game::PhysicsWalker>();
    ASSERT_TRUE(crate && mover && walker);
    const Vector3 crateStart = crate->transform()->position();
    InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/walkers_demo.txt"));
    int slopeFrames = 0, airborneOverSlope = 0;
    while (Time::unscaledTimeAsDouble() < 6.0 - 1e-6) {
      world.Step();
      // Past the plateau's corner the walker stays on the lower slope (z 18 to 22.5).
      const float z = walker->transform()->position().z;
      if (z > 19.0f && z < 22.0f) {
        ++slopeFrames;
        if (!walker->IsGrounded()) ++airborneOverSlope;
      }
    }
    const Vector3 c = crate->transform()->position();
    EXPECT_NEAR(c.x, crateStart.x, 0.1f) << "along the lane";
    EXPECT_GT(c.z, 15.0f) << "pushed past the mover's ledge";
    EXPECT_LT(mover->transform()->position().y, 0.0f) << "the mover stepped off its ledge";
    EXPECT_GT(slopeFrames, 10);
    EXPECT_LE(airborneOverSlope, 2) << "of " << slopeFrames;
    const Vector3 w = walker->transform()->position();
    EXPECT_GT(w.z, 22.48f);
    EXPECT_LT(w.z, 27.0f);
    EXPECT_NEAR(w.y, 1.0f, 0.01f) << "on the ground below the slope";
    EXPECT_LT(walker->CurrentVelocity().magnitude(), 1e-3f);
  }
  Resources::SetRoot(saved);
}

}  // namespace

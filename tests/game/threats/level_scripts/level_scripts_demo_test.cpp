// The level scripts demo as the runner plays it: the turntable swings its props into the
// gathering volume one by one, and the use key opens both cabinet doors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/light.h"
#include "game/threats/animator_state_trigger.h"
#include "game/threats/level_scripts/contact_switches.h"
#include "game/threats/level_scripts/light_flickers.h"
#include "game/threats/level_scripts/motion_and_audio.h"

using namespace engine;

namespace {

// The real scene runs from the data folder under scripted input at 60 frames a second, so every
// object is looked up by its scene name before the first step. The run has two phases on one
// clock: up to 4.5 s the props arrive in the volume, and up to 7.0 s the doors get time to open.
TEST(LevelScriptsDemo, GathersThePropsOneByOneAndOpensTheCabinetPair) {
  const std::string saved = Resources::root();
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  {
    // The inner block ends the world while the data root is still the game's; the old root is put
    // back only afterwards.
    World world(WorldOptions{1.0 / 60.0, 0});
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("LevelScriptsDemo", &error)) << error;
    InputService::Current()->PlayScript(
        LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/level_scripts_demo.txt"));
    auto volume = GameObject::Find("Gathering Volume")->GetComponent<game::TagTriggerEvents>();
    ASSERT_TRUE(volume);
    auto hatch = volume->shownObject;  // inactive: not found by name
    auto prize = GameObject::Find("Prize");
    auto spinner = GameObject::Find("Turntable")->GetComponent<game::SpinRotator>();
    auto left = GameObject::Find("Cabinet/Left Door")->GetComponent<game::AnimatorStateTrigger>();
    auto right = GameObject::Find("Cabinet/Right Door")->GetComponent<game::AnimatorStateTrigger>();
    auto beacon = GameObject::Find("Far Beacon");
    auto lamp = GameObject::Find("Flickering Lamp")->GetComponent<Light>();
    ASSERT_TRUE(volume && hatch && prize && spinner && left && right && beacon && lamp);

    // Sampled after each step and only while the hatch is still off, so the step on which the
    // third prop opens it no longer counts. A peak of 2 therefore shows that two props were not
    // enough.
    size_t mostPresentBeforeOpen = 0;
    // Starts at 2.0, so the later check for less than 2.0 passes only if some frame really read
    // lower.
    float lampLow = 2.0f;
    while (Time::time() < 4.5f) {
      world.Step();
      if (!hatch->activeSelf()) mostPresentBeforeOpen = std::max(mostPresentBeforeOpen, volume->presentObjects.size());
      lampLow = std::min(lampLow, lamp->intensity());
    }
    EXPECT_EQ(mostPresentBeforeOpen, 2u);  // two in: nothing yet
    EXPECT_TRUE(hatch->activeSelf());
    EXPECT_FALSE(volume->hiddenObject->activeSelf());
    EXPECT_EQ(volume->presentObjects.size(), 3u);
    // Ties the constant in the code to the layer named "Item" in the project data; renumbering the
    // layers on one side alone fails here.
    EXPECT_EQ(LayerMask::NameToLayer("Item"), game::TagTriggerEvents::kRelayeredLayer);
    EXPECT_EQ(prize->layer(), game::TagTriggerEvents::kRelayeredLayer);
    // The speed is smoothed towards zero rather than set to it, so a small remainder is allowed.
    EXPECT_NEAR(spinner->speed, 0.0f, 0.5f);
    EXPECT_FALSE(beacon->activeSelf());  // 40 from the camera, radius 30
    EXPECT_LT(lampLow, 2.0f);
    EXPECT_GE(lampLow, 1.8f);

    while (Time::time() < 7.0f) world.Step();
    EXPECT_TRUE(left->open);
    EXPECT_TRUE(right->open);
    EXPECT_TRUE(right->partnerOpen);
  }
  Resources::SetRoot(saved);
}

}  // namespace

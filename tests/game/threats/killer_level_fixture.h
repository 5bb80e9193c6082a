/*
 * Points the resource root at the source tree's data, reloads the layer and navigation settings
 * from it, then loads the scene and looks up the killer and the player. The world is not stepped,
 * so derived fixtures can add parts before the first frame. TearDown restores the old root.
 */
#pragma once
// The killer's test level (data/scenes/KillerTest.json) loaded with the game's data;
// fixtures built on it add their own parts after calling SetUp.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/navigation_settings.h"
#include "engine/physics/layer_mask.h"
#include "game/threats/killer_ai.h"
#include "game/threats/player_capture_handler.h"

namespace testing_support {

class KillerLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Resources::root();
    engine::Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    engine::LayerSettings::Reload();
    engine::NavigationSettings::Reload();
    std::string error;
    // A failed load leaves only this function, with killer and player unset, so a derived SetUp
    // must check HasFatalFailure before going on.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("KillerTest", &error)) << error;
    killer = engine::GameObject::Find("Killer")->GetComponent<game::KillerAI>();
    player = engine::GameObject::Find("Player")->GetComponent<game::PlayerCaptureHandler>();
  }
  void TearDown() override { engine::Resources::SetRoot(previousRoot_); }

  engine::World world;
  engine::Ref<game::KillerAI> killer;
  engine::Ref<game::PlayerCaptureHandler> player;

 private:
  std::string previousRoot_;
};

}  // namespace testing_support

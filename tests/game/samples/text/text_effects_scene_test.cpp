/*
 * Loads the demo scene, plays an input script into it and checks that the orbit camera first
 * follows a picked box and later a proxy moved by panning, with no error logged.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "game/samples/text/demo_orbits.h"

using namespace engine;

namespace {

// The demo scene with its input script: the pick and the pan the README names.
TEST(TextEffectsScene, TheScriptPicksTheLayerElevenBoxThenPansAProxy) {
  World w;
  // The root is shared by the whole process, so the last line of the test sets it back for later
  // ones.
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  Log::Clear();
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("TextEffectsDemo", &error)) << error;
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/text_effects_demo.txt"));
  auto orbit = GameObject::Find("Main Camera")->GetComponent<game::DemoOrbitCamera>();
  // The script plays on as frames pass, so the pick is read after 120 of them and the pan after
  // 240.
  w.Step(120);
  EXPECT_EQ(orbit->orbitTarget->gameObject()->name(), "Pick 11");
  EXPECT_FLOAT_EQ(orbit->orbitDistance, 25);
  w.Step(120);
  EXPECT_EQ(orbit->orbitTarget->gameObject()->name(), game::DemoOrbitCamera::kProxyName);
  EXPECT_NEAR(orbit->orbitTarget->position().x, -11.4f, 1e-3);
  for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
  Resources::SetRoot("data");
}

}  // namespace

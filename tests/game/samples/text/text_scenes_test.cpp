/*
 * Loads each scene by name into a fresh world, runs it for 120 steps, then finds one object by
 * name and compares its text with the expected string before scanning the log for errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/screen.h"
#include "engine/text/tmp_text.h"

using namespace engine;

namespace {

// The runner's two text scenes, from the repository's data folder: they run with no
// input and log no error.
TEST(TextScenes, SamplesAndBenchmarkRunCleanly) {
  struct Case {
    const char* scene;
    const char* object;
    const char* text;
  } cases[] = {
      {"TextSamples", "Builder", "The count is: 119"},
      {"TextBenchmark", "Size 12 Label", "12 pt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    World w;
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    Log::Clear();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow(c.scene, &error)) << error;
    // The step count fixes the expected text: the counter shows 0 on its first step, so the 120th
    // shows 119.
    w.Step(120);
    Ref<GameObject> go = GameObject::Find(c.object);
    ASSERT_TRUE(go);
    ASSERT_TRUE(go->GetComponent<TMP_Text>());
    EXPECT_EQ(go->GetComponent<TMP_Text>()->text(), c.text);
    for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
    Resources::SetRoot("data");
  }
}

}  // namespace

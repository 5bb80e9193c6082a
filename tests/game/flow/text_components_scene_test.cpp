/*
 * Loads two text scenes from the game's data and checks their final state after a fixed number of
 * frames. The first is driven by a recorded input script that types, clicks and hovers; the second
 * runs by itself. Results are read from the scene objects by path, so renaming an object in the
 * data breaks these tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/render/renderer.h"
#include "engine/text/text_mesh.h"
#include "engine/text/tmp_input_field.h"
#include "engine/text/tmp_text.h"
#include "game/flow/counting_text_benchmark.h"
#include "game/flow/interface_text_parts.h"
#include "game/flow/text_hover_events.h"

using namespace engine;

namespace {

// Loads a scene into a fresh world. The world is a member, so it exists before the constructor
// body loads into it, and the resource root is put back on leaving for the tests that follow.
// Callers must assert loaded before they look up objects, because Text does not check what it
// finds.
struct SceneRun {
  explicit SceneRun(const char* scene) {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    Log::Clear();
    std::string error;
    loaded = SceneManager::LoadSceneNow(scene, &error);
    EXPECT_TRUE(loaded) << error;
  }
  ~SceneRun() { Resources::SetRoot("data"); }
  static std::string Text(const char* path) { return GameObject::Find(path)->GetComponent<TMP_Text>()->text(); }
  World world;
  bool loaded = false;
};

// The demo with its script: the README's values.
TEST(TextComponentsScene, TheScriptChatsFillsBothNumberFieldsAndHoversTheLink) {
  SceneRun run("TextComponentsDemo");
  ASSERT_TRUE(run.loaded);
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/text_components_demo.txt"));
  // Kept from the start, so the later check that it went inactive needs no new lookup.
  Ref<GameObject> banner = GameObject::Find("Banner");
  // 213 frames at 60 per second are 3.55 s.
  run.world.Step(213);  // 3.55 s
  const std::string open = game::InputFieldHandler::kStampOpening, close = game::InputFieldHandler::kStampClosing;
  EXPECT_EQ(SceneRun::Text("Canvas/Chat/Log"),
            open + "12:00:00" + close + "hello there\n" + open + "12:00:01" + close + "grüße 日本");
  auto chatInput = GameObject::Find("Canvas/Chat/Input")->GetComponent<TMP_InputField>();
  EXPECT_EQ(chatInput->text(), "");
  EXPECT_EQ(chatInput->keyboardRefreshCount(), 3);  // the click, then once after each line
  EXPECT_FALSE(chatInput->isFocused());              // the digit field took the selection
  EXPECT_EQ(SceneRun::Text("Canvas/Digits/Text"), "42");
  EXPECT_EQ(SceneRun::Text("Canvas/Phone/Text"), "(555) 123-4567");
  auto hover = GameObject::Find("Canvas/Hover Text")->GetComponent<game::TextHoverEvents>();
  EXPECT_EQ(hover->lastCharacter, 18);
  EXPECT_EQ(hover->lastWord, 4);
  EXPECT_EQ(hover->lastLine, 0);
  EXPECT_EQ(hover->lastLink, 0);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(GameObject::Find("Typewriter A")->GetComponent<TextMesh>()->text(), "Typed from the");
  // 213 + 90 = 303 frames, which is 5.05 s.
  run.world.Step(90);  // 5.05 s
  EXPECT_FALSE(banner->activeSelf());
  for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
}

TEST(TextComponentsScene, TheCountingBenchSceneRunsAllFourLabels) {
  SceneRun run("CountingTextBench");
  ASSERT_TRUE(run.loaded);
  // The first step leaves the count at 0, so 1001 steps bring it to 1000. The labels show the
  // count modulo 1000 and so read 0 again.
  run.world.Step(1001);
  auto counter = GameObject::Find("Counter 3D")->GetComponent<game::CountingTextBenchmark>();
  EXPECT_EQ(counter->count, 1000);
  // The swap at 999 has happened and the next is due at 1999, so the alternate material is still
  // on.
  EXPECT_EQ(counter->textLabel->fontSharedMaterial(), counter->alternateMaterial);
  EXPECT_EQ(GameObject::Find("Counter Legacy")->GetComponent<TextMesh>()->text(), std::string(game::CountingTextBenchmark::kPrefix) + "0");
  EXPECT_EQ(SceneRun::Text("Canvas/Counter UI"), "The <color=#0050FF>count is: </color>0");
  // Stricter than the test above: a warning fails here too.
  for (auto& r : Log::records()) EXPECT_EQ(r.type, LogType::Info) << r.text;
}

}  // namespace

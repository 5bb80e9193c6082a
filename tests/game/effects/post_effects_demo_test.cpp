/*
 * Checks how a scene document chooses the render pipeline and what the demo scene then draws. One
 * test loads the scene through SceneManager, steps the world, and reads the results from the
 * label, the tester's effect and the render log. The other hands small documents straight to
 * SceneLoader, which returns staged objects that take effect on Commit. Both read the default
 * pipeline, which is global state, before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/render_log.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/text.h"
#include "game/effects/custom_post_effect_tester.h"
#include "game/effects/custom_post_effect_trigger.h"
#include "game/effects/custom_post_effect_volume.h"
#include "support/game_data.h"

using namespace engine;

namespace {

TEST(PostEffectsDemoScene, SelectsThePipelineAndFocusesOnItsTarget) {
  World w;
  testing_support::GameData data;
  ASSERT_FALSE(GraphicsSettings::defaultRenderPipeline());
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("PostEffectsDemo", &error)) << error;
  ASSERT_TRUE(GraphicsSettings::defaultRenderPipeline());
  EXPECT_TRUE(GraphicsSettings::defaultRenderPipeline()->GetType().IsSubclassOf(
      HighDefinitionRenderPipelineAsset::StaticType()));

  // Sixty steps give the smoothed focus time to settle at the distance of 8.
  w.Step(60);
  Ref<Text> label = GameObject::Find(game::CustomPostEffectTester::kLabelName)->GetComponent<Text>();
  EXPECT_EQ(label->text(), game::CustomPostEffectTester::kOnText);
  Ref<game::CustomPostEffectTester> tester = GameObject::Find("Tester")->GetComponent<game::CustomPostEffectTester>();
  ASSERT_TRUE(tester->effect);
  EXPECT_NEAR(tester->effect->smoothedFocus, 8.0f, 0.01f) << "camera to focus object";
  auto draws = RenderLog::Find(RenderCommandKind::FullScreen);
  ASSERT_FALSE(draws.empty());
  // Pass 2 opens the sequence, pass 0 comes next to last, and pass 1 ends it by drawing to the
  // screen.
  EXPECT_EQ(draws.front()->material.pass, 2);
  EXPECT_EQ(draws[draws.size() - 2]->material.pass, 0);
  EXPECT_EQ(draws.back()->material.pass, 1);
  EXPECT_TRUE(draws.back()->toScreen());

  InputState::SetKey(KeyCode::T, true);
  // The key is held for exactly one step, so it toggles once. The log must then contain no
  // full-screen draw, not even one from earlier frames.
  w.Step();
  InputState::SetKey(KeyCode::T, false);
  EXPECT_EQ(label->text(), game::CustomPostEffectTester::kOffText);
  EXPECT_TRUE(RenderLog::Find(RenderCommandKind::FullScreen).empty());
}

TEST(PostEffectsDemoScene, ASceneNamingNoPipelineAssetIsRefused) {
  World w;
  testing_support::GameData data;
  const Json doc = Json::parse(R"({"renderPipeline": "NoSuchPipeline", "objects": []})");
  try {
    SceneLoader::Load(doc, "Bad.json");
    FAIL() << "loaded";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("renderPipeline"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(GraphicsSettings::defaultRenderPipeline());
  StagedObjects none = SceneLoader::Load(Json::parse(R"({"renderPipeline": null, "objects": []})"), "Off.json");
  // A pipeline is set between Load and Commit, so the null in the document has to clear it at
  // commit time. Clearing it only while loading would leave this one in place.
  GraphicsSettings::set_defaultRenderPipeline(ScriptableObject::CreateInstance<HighDefinitionRenderPipelineAsset>());
  none.Commit(w.activeScene().handle);
  EXPECT_FALSE(GraphicsSettings::defaultRenderPipeline()) << "null selects the built-in path";
}

}  // namespace

/*
 * Loads the EffectsDemo scene, steps it once and checks what the camera's effect drew, then
 * follows the advertisement calls through the service's call list. Initialising and loading are
 * expected after the first step, and one show within the next ten seconds. The resource root is
 * shared by the whole process, so it is set before the scene loads and put back at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/platform/ads_service.h"
#include "engine/render/camera.h"
#include "engine/render/render_log.h"
#include "game/ads/interstitial_ad_player.h"
#include "game/effects/analog_video_effect.h"

using namespace engine;

namespace {

// The runner's demo scene for the effect and the ads, from the repository's data folder.
TEST(EffectsDemoScene, RendersThroughTheEffectAndRunsTheAds) {
  // A step of 1/32 s is exact in binary, so 32 * 10 steps add up to ten seconds without rounding.
  World w(WorldOptions{1.0 / 32.0});
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("EffectsDemo", &error)) << error;

  Ref<Camera> cam = Camera::main();
  ASSERT_TRUE(cam);
  auto effect = cam->GetComponent<game::AnalogVideoEffect>();
  ASSERT_TRUE(effect);
  ASSERT_TRUE(effect->settings);
  EXPECT_EQ(effect->settings->name(), "AnalogVideoSettings");  // the asset, not a run-time default
  EXPECT_FLOAT_EQ(effect->settings->prefilterThreshold, 0.6f);

  w.Step();
  auto draws = RenderLog::Find(RenderCommandKind::DrawMesh);
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_TRUE(draws.back()->toScreen());

  AdsService& ads = AdsService::Current();
  // This has to hold before the next line may read calls()[0].
  ASSERT_EQ(ads.Count(AdsCallKind::Initialize, "demo-game-default"), 1);
  EXPECT_TRUE(ads.calls()[0].testMode);
  EXPECT_EQ(ads.Count(AdsCallKind::Load), 1);
  ASSERT_TRUE(game::InterstitialAdPlayer::instance);
  w.Step(32 * 10);
  EXPECT_EQ(ads.Count(AdsCallKind::Show, game::InterstitialAdPlayer::kDefaultAdUnitId), 1);
  for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
  Resources::SetRoot("data");
}

}  // namespace

/*
 * Plays the demo scene with its scripted input and compares the resulting ad calls and status text
 * with a fixed sequence. The data root is set before the scene loads, and the script starts after
 * it. Frames then run to two points in time where the banner is checked, before the whole call
 * list is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/platform/ads_service.h"
#include "game/ads/ads_button_panel.h"
#include "game/ads/ads_manager.h"

using namespace engine;

namespace {

// The demo scene as shipped, clicked through by its input script.
TEST(AdsPanelDemo, TheScriptedClicksDriveTheManagerAndFillTheStatus) {
  World world;
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("AdsPanelDemo", &error)) << error;
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/ads_panel_demo.txt"));
  auto panel = FindObjectOfType<game::AdsButtonPanel>();
  ASSERT_TRUE(panel);
  // The two times lie on either side of the click that hides the banner: shown at 6.2 s, hidden by
  // 7.0 s. The 1000 frame limit ends the wait if the clock never gets there.
  world.RunUntil([] { return Time::unscaledTime() >= 6.2f; }, 1000);
  auto manager = FindObjectOfType<game::AdsManager>();
  EXPECT_TRUE(manager->bannerShown);
  world.RunUntil([] { return Time::unscaledTime() >= 7.0f; }, 1000);
  EXPECT_FALSE(manager->bannerShown);

  std::vector<AdsCallKind> kinds;
  for (const AdsCall& c : AdsService::Current().calls()) kinds.push_back(c.kind);
  using K = AdsCallKind;
  // The order matters as much as the kinds: each load precedes its show, and the position is set
  // before the banner appears.
  EXPECT_EQ(kinds, (std::vector<K>{K::Initialize, K::Load, K::Show, K::Load, K::Show, K::BannerSetPosition,
                                   K::BannerShow, K::BannerHide}));
  // Seven messages, each between two separators, and the text shows them all.
  size_t lines = 0;
  for (char c : panel->statusLog) lines += c == '\n';
  EXPECT_EQ(lines, 14u) << panel->statusLog;
  EXPECT_EQ(panel->statusText->text(), panel->statusLog);
  EXPECT_NE(panel->statusLog.find("no ad today"), std::string::npos);
}

}  // namespace

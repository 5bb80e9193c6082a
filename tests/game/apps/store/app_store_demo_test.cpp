#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/text.h"
#include "game/apps/store/app_store_screen.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/built_rows.h"
#include "support/log_problems.h"
#include "support/restartable_run.h"

namespace {

using namespace engine;
using namespace game;

class AppStoreDemo : public testing_support::RestartableRun {
 protected:
  void OnRestart() override {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    Log::Clear();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
  }
  void RunTo(float seconds) {
    world->RunUntil([seconds] { return Time::unscaledTime() >= seconds; }, 2000);
  }
  static Ref<GameObject> At(const std::string& path) { return GameObject::Find("Computer/DesktopCanvas/" + path); }
};

// The shipped computer driven by the store script: the network is joined, the terminal
// downloads at its speed, installs, opens in a window of its own and gets a shortcut;
// the installs and the shortcut are there again after a restart.
TEST_F(AppStoreDemo, TheTerminalDownloadsInstallsOpensAndKeepsItsShortcut) {
  Ref<AppStoreScreen> store = GameObject::Find("Computer/StoreApp")->GetComponent<AppStoreScreen>();
  world->Step();
  EXPECT_TRUE(AppStoreScreen::IsInstalled("Calculator"));  // preinstalled
  EXPECT_FALSE(AppStoreScreen::IsInstalled("Terminal"));
  InputService::Current()->PlayScript(
      LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/app_store_demo.txt"));
  RunTo(6.4f);
  EXPECT_EQ(store->activeDownloads, 1);
  EXPECT_FALSE(AppStoreScreen::IsInstalled("Terminal"));
  RunTo(6.8f);
  EXPECT_EQ(store->activeDownloads, 0);
  EXPECT_TRUE(AppStoreScreen::IsInstalled("Terminal"));
  RunTo(9.0f);
  Ref<GameObject> window = At("Desktop/Terminal");
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->GetComponent<AppWindow>()->isOpen);
  EXPECT_TRUE(At("StoreShortcuts/Terminal"));
  EXPECT_TRUE(AppStoreScreen::HasShortcut("Terminal"));
  EXPECT_EQ(At("Desktop/StoreWindow/Home/FeaturedDescription")->GetComponent<Text>()->text(),
            "Adds, subtracts, multiplies and divides.");
  EXPECT_EQ(testing_support::LogProblems(), "");

  // Installs and shortcuts survive a restart; the download row does not come back.
  PlayerPrefs::Save();  // as quitting does
  Restart();
  world->Step();
  world->Step();  // rows of apps not installed go at the end of a frame
  store = GameObject::Find("Computer/StoreApp")->GetComponent<AppStoreScreen>();
  EXPECT_TRUE(AppStoreScreen::IsInstalled("Terminal"));
  EXPECT_EQ(store->installedParent->childCount(), 2);
  EXPECT_TRUE(ChildNamed(store->installedParent, "Terminal"));
  EXPECT_TRUE(ChildNamed(store->shortcutParent, "Terminal"));
  EXPECT_EQ(store->activeDownloads, 0);
  EXPECT_EQ(store->downloadParent->childCount(), 0);
}

}  // namespace
